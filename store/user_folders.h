#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The programs' folders under the user's base directories. A base directory variable counts only
// when it is absolute (the base directory rules ignore a relative one); otherwise the folder lies
// under home. nullopt without a home either.
struct UserPlaces {
    std::optional<std::string> xdgDataHome{};  // $XDG_DATA_HOME
    std::optional<std::string> xdgStateHome{}; // $XDG_STATE_HOME
    std::optional<std::string> home{};         // $HOME
};

// The three variables as this process's environment has them.
UserPlaces userPlacesFromEnvironment();

// The store: $XDG_DATA_HOME/smenograd, else ~/.local/share/smenograd.
std::optional<std::filesystem::path> dataFolderOf(const UserPlaces& places);
// What the programs remember outside the store: $XDG_STATE_HOME/smenograd, else
// ~/.local/state/smenograd.
std::optional<std::filesystem::path> stateFolderOf(const UserPlaces& places);
