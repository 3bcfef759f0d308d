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
#include <mutex>
#include <pwd.h>
#include <set>
#include <span>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::string_view kIndexSection = "index";
constexpr std::string_view kHandshakeSection = "novoplan";
constexpr const char* kMakerFolder = "Pelvarix";
constexpr const char* kFileName = "smenograd.conf";
constexpr auto kLockPatience = std::chrono::milliseconds(100);
constexpr auto kLockRetryPause = std::chrono::milliseconds(2);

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

class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }
    int release() { return std::exchange(fd, -1); }

private:
    int fd;
};

// A file over Settings::kMaxFileBytes, told apart from the other failures of a read.
class OversizedFileError : public FileError {
public:
    OversizedFileError(const std::string& action, const std::filesystem::path& path)
        : FileError(action, path,
                    "он больше " + std::to_string(Settings::kMaxFileBytes) + " байт") {}
};

// The whole of an open regular file; a pipe or a device is refused before it is read, and a file
// over the limit once its size or its first kMaxFileBytes + 1 bytes show it.
std::string readAll(const Descriptor& file, const std::filesystem::path& path,
                    const std::string& action) {
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        throwFileError(action, path, errno);
    if (!S_ISREG(status.st_mode))
        throw FileError(action, path, notRegularFileText(status.st_mode));
    constexpr std::size_t kMaxBytes = Settings::kMaxFileBytes;
    if (status.st_size > static_cast<off_t>(kMaxBytes))
        throw OversizedFileError(action, path);
    std::string text;
    char buffer[4096];
    for (;;) {
        const std::size_t room = std::min(sizeof buffer, kMaxBytes + 1 - text.size());
        const ssize_t count = ::pread(file.get(), buffer, room, static_cast<off_t>(text.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throwFileError(action, path, errno);
        if (count == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
        // It grew since its size was taken.
        if (text.size() > kMaxBytes)
            throw OversizedFileError(action, path);
    }
}

std::string settingsText(const std::filesystem::path& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 && (errno == ENOENT || errno == ENOTDIR))
        return {};
    if (file.get() < 0)
        throwFileError("прочитать", path, errno);
    return readAll(file, path, "прочитать");
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The settings file held for a change. A writer that waited may find the file replaced by the
// one before it: it then takes the new one. A holder that does not let go within the patience is
// reported as busy.
int lockSettingsFile(const std::filesystem::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
        const int fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0)
            throwFileError("записать", path, errno);
        Descriptor file(fd);
        struct stat held {};
        struct stat current {};
        if (::fstat(fd, &held) != 0)
            throwFileError("записать", path, errno);
        if (!S_ISREG(held.st_mode))
            throw FileError("записать", path, notRegularFileText(held.st_mode));
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::stat(path.c_str(), &current) == 0 && sameFile(held, current))
                return file.release();
            continue;
        }
        if (errno != EWOULDBLOCK)
            throwFileError("записать", path, errno);
        if (std::chrono::steady_clock::now() >= deadline)
            throwFileError("записать", path, EWOULDBLOCK);
        std::this_thread::sleep_for(kLockRetryPause);
    }
}

std::string cannotWriteMessage(std::string_view section, std::string_view name,
                               const std::filesystem::path& path, const std::string& reason) {
    return "Не удаётся записать настройку \"" + keyOf(section, name) + "\" в файл \"" +
           path.string() + "\": " + reason + ".";
}

void writeSetting(const std::filesystem::path& path, std::string_view section,
                  std::string_view name, int value) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw StoreError(
            cannotWriteMessage(section, name, path.parent_path(), systemErrorText(error.value())));
    const Descriptor lock(lockSettingsFile(path));
    const std::optional<std::string> text =
        withSetting(readAll(lock, path, "записать"), section, name, std::to_string(value));
    if (!text)
        throw StoreError(
            cannotWriteMessage(section, name, path, "файл обрывается внутри кавычек или после \\"));
    // The lock is held, so no other writer has a temporary file under way.
    removeLeftoverTemporaries(path.parent_path(), {path.filename().string()});
    ReplacementFile replacement(path);
    replacement.write(std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
    replacement.commit();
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
    const std::filesystem::path path = writeTarget(file);
    try {
        writeSetting(path, section, name, value);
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
    return readInteger(kHandshakeSection, kHandshakeSection, 0);
}
void SettingsFile::setHandshake(int value) const {
    writeInteger(kHandshakeSection, kHandshakeSection, value);
}
// Wraps at the 32-bit limit, as the stored value's own arithmetic does: a hand-edited maximum
// must not overflow.
void SettingsFile::raiseHandshake() const {
    setHandshake(static_cast<int>(static_cast<std::uint32_t>(handshake()) + 1u));
}
