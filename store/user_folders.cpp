/*
 * Works out the programs' data and state folders by joining paths alone; nothing is created or
 * looked up on disk. The environment is copied into UserPlaces first, so both folder functions
 * depend just on their argument and share one fallback rule.
 */
#include "user_folders.h"

#include <cstdlib>

namespace {

constexpr std::string_view kProgramsFolder = "smenograd";

std::optional<std::filesystem::path> folderUnder(const std::optional<std::string>& baseVariable,
                                                 const std::optional<std::string>& home,
                                                 const std::filesystem::path& homeBase) {
    // An empty value is not absolute either, so it falls through to home like "data" would.
    if (baseVariable && std::filesystem::path(*baseVariable).is_absolute())
        return std::filesystem::path(*baseVariable) / kProgramsFolder;
    if (home && !home->empty())
        return std::filesystem::path(*home) / homeBase / kProgramsFolder;
    return std::nullopt;
}

std::optional<std::string> environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    // Copied at once, because a later change of the environment may invalidate getenv's pointer.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

UserPlaces userPlacesFromEnvironment() {
    return {environmentVariable("XDG_DATA_HOME"), environmentVariable("XDG_STATE_HOME"),
            environmentVariable("HOME")};
}

std::optional<std::filesystem::path> dataFolderOf(const UserPlaces& places) {
    return folderUnder(places.xdgDataHome, places.home, std::filesystem::path(".local") / "share");
}

std::optional<std::filesystem::path> stateFolderOf(const UserPlaces& places) {
    return folderUnder(places.xdgStateHome, places.home, std::filesystem::path(".local") / "state");
}
