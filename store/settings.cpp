#include "settings.h"

#include "file_access.h"
#include "settings_file.h"
#include "store_error.h"
#include "system_errors.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <pwd.h>
#include <set>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kIndexSection = "index";
constexpr std::string_view kHandshakeSection = "novoplan";
constexpr const char* kMakerFolder = "Pelvarix";
constexpr const char* kFileName = "smenograd.conf";
constexpr auto kSettingsLockWait = std::chrono::milliseconds(100);

std::string keyOf(std::string_view section, std::string_view name) {
    return std::string(section) + "/" + std::string(name);
}

std::filesystem::path homeFolder(const char* home) {
    if (home != nullptr && home[0] != '\0')
        return home;
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_dir;
    return "/";
}

std::filesystem::path configFolder(const char* configHome, const char* home) {
    if (configHome != nullptr && configHome[0] == '/')
        return configHome;
    return homeFolder(home) / ".config";
}

// A settings file that is a link (to a file kept with the user's other settings) is written
// where it points, and stays a link.
std::filesystem::path writeTarget(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_symlink(file, error))
        return file;
    const std::filesystem::path target = std::filesystem::weakly_canonical(file, error);
    return error ? file : target;
}

// A file over Settings::kMaxFileBytes, told apart from the other failures of a read.
class OversizedFileError : public FileError {
public:
    OversizedFileError(const std::string& action, const std::filesystem::path& path)
        : FileError(action, path,
                    "он больше " + std::to_string(Settings::kMaxFileBytes) + " байт") {}
};

// A file over the limit is told once its first kMaxFileBytes + 1 bytes show it.
std::string textOf(const FileDescriptor& file, const std::filesystem::path& path,
                   const std::string& action) {
    const std::vector<std::uint8_t> bytes =
        readWhole(file, Settings::kMaxFileBytes + 1, path, action);
    if (bytes.size() > Settings::kMaxFileBytes)
        throw OversizedFileError(action, path);
    return {bytes.begin(), bytes.end()};
}

std::string settingsText(const std::filesystem::path& path) {
    const FileDescriptor file = openRegularFile(path, O_RDONLY, kReadAction, Links::Followed);
    if (!file.isOpen() && (errno == ENOENT || errno == ENOTDIR))
        return {};
    if (!file.isOpen())
        throwFileError(kReadAction, path, errno);
    return textOf(file, path, kReadAction);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The settings file held for a change. A writer that waited may find the file replaced by the
// one before it: it then takes the new one, within what is left of the wait. A holder that does
// not let go within the wait is reported as busy.
FileDescriptor lockSettingsFile(const std::filesystem::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + kSettingsLockWait;
    for (;;) {
        FileDescriptor file = openRegularFile(path, O_RDWR | O_CREAT, kWriteAction);
        struct stat held {};
        if (!file.isOpen() || ::fstat(file.get(), &held) != 0)
            throwFileError(kWriteAction, path, errno);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (const int error = lockWithin(file, std::max(left, left.zero())); error != 0)
            throwFileError(kWriteAction, path, error);
        struct stat current {};
        if (::stat(path.c_str(), &current) == 0 && sameFile(held, current))
            return file;
    }
}

std::string cannotWriteMessage(std::string_view section, std::string_view name,
                               const std::filesystem::path& path, const std::string& reason) {
    return "Не удаётся записать настройку \"" + keyOf(section, name) + "\" в файл \"" +
           path.string() + "\": " + reason + ".";
}

// False, with nothing written, when the file's text under the lock is not as expected.
bool writeSetting(const std::filesystem::path& path, std::string_view section,
                  std::string_view name, int value,
                  const std::function<bool(std::string_view text)>& expected = {}) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw StoreError(
            cannotWriteMessage(section, name, path.parent_path(), systemErrorText(error.value())));
    const FileDescriptor lock = lockSettingsFile(path);
    const std::string current = textOf(lock, path, kWriteAction);
    if (expected && !expected(current))
        return false;
    const std::optional<std::string> text =
        withSetting(current, section, name, std::to_string(value));
    if (!text)
        throw StoreError(
            cannotWriteMessage(section, name, path, "файл обрывается внутри кавычек или после \\"));
    // The lock is held, so no other writer has a temporary file under way.
    removeLeftoverTemporaries(path.parent_path(), {path.filename().string()});
    ReplacementFile replacement(path);
    replacement.write(std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
    replacement.commit();
    return true;
}

// A wrong value is told once per process, so that a list that needs it still loads afterwards.
bool firstMeeting(const std::string& wrongValue) {
    static std::mutex guard;
    static std::set<std::string> met;
    const std::lock_guard lock(guard);
    return met.insert(wrongValue).second;
}

} // namespace

namespace Settings {

std::filesystem::path filePathFor(const char* configHome, const char* home) {
    return configFolder(configHome, home) / kMakerFolder / kFileName;
}

std::filesystem::path filePathFromEnvironment() {
    return filePathFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool listMayHaveChanged(int handshake) {
    const auto step = static_cast<HandshakeStep>(static_cast<std::uint16_t>(handshake));
    return step == HandshakeStep::SavedOrClosed || step == HandshakeStep::SavedAndClosed;
}

} // namespace Settings

SettingsFile::SettingsFile(std::filesystem::path file) : file(std::move(file)) {}

// An oversized file is told once per process, as a wrong value is.
int SettingsFile::readInteger(std::string_view section, std::string_view name,
                              int defaultValue) const {
    std::string text;
    try {
        text = settingsText(file);
    } catch (const OversizedFileError& error) {
        if (firstMeeting(file.string() + '\n' + error.reason()))
            throw StoreError("Не удаётся прочитать файл настроек \"" + file.string() +
                             "\": " + error.reason() + ".");
        return defaultValue;
    }
    const SettingValue value = findSetting(text, section, name);
    switch (value.kind) {
    case SettingValue::Kind::Missing:
        return defaultValue;
    case SettingValue::Kind::Text:
        return parseDecimal(value.text).value_or(defaultValue);
    case SettingValue::Kind::OtherType:
        break;
    }
    const std::string key = keyOf(section, name);
    if (firstMeeting(file.string() + '\n' + key + '\n' + value.stored))
        throw StoreError("Настройка \"" + key + "\" в файле \"" + file.string() +
                         "\" имеет неверный тип: ожидался текст.");
    return defaultValue;
}

void SettingsFile::writeInteger(std::string_view section, std::string_view name, int value) const {
    replaceInteger(section, name, {}, value);
}

bool SettingsFile::replaceInteger(std::string_view section, std::string_view name,
                                  const std::function<bool(std::optional<int> stored)>& expected,
                                  int value) const {
    const std::filesystem::path path = writeTarget(file);
    const auto holdsExpected = [&](std::string_view text) {
        const SettingValue stored = findSetting(text, section, name);
        return expected(stored.kind == SettingValue::Kind::Text ? parseDecimal(stored.text)
                                                                : std::nullopt);
    };
    try {
        return writeSetting(path, section, name, value,
                            expected ? std::function<bool(std::string_view)>(holdsExpected)
                                     : nullptr);
    } catch (const FileError& failure) {
        throw StoreError(cannotWriteMessage(section, name, path, failure.reason()));
    }
}

int SettingsFile::savedSelection() const {
    return readInteger(kIndexSection, kIndexSection, 0);
}
void SettingsFile::saveSelection(int position) const {
    writeInteger(kIndexSection, kIndexSection, position);
}

int SettingsFile::handshake() const {
    return readInteger(kHandshakeSection, kHandshakeSection,
                       static_cast<int>(Settings::HandshakeStep::Opened));
}
void SettingsFile::setHandshake(Settings::HandshakeStep step) const {
    writeInteger(kHandshakeSection, kHandshakeSection, static_cast<int>(step));
}
// Wraps at the 32-bit limit, as the stored value's own arithmetic does: a hand-edited maximum
// must not overflow.
void SettingsFile::raiseHandshake() const {
    writeInteger(kHandshakeSection, kHandshakeSection,
                 static_cast<int>(static_cast<std::uint32_t>(handshake()) + 1u));
}
