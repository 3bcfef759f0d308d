#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

// The two integers that the programs share, in the user's settings file
// $XDG_CONFIG_HOME/Pelvarix/smenograd.conf (by default under ~/.config), in the INI form of Qt's
// settings class: section and name, the value as decimal text. Each access reads the file afresh,
// so that each program sees the other's writes. A read takes no lock; a write holds the file with
// flock(2), which the kernel releases when its holder ends, and gives up after 100 ms.
namespace Settings {

// The file holds two short values and whatever else its users keep beside them. A larger file is
// refused before more than this and one byte of it is read, and it is never rewritten, so that
// a runaway file costs each access nothing.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The steps of the launch handshake, "novoplan" in section "novoplan", through which the editor
// and the import program tell the viewer that the list of schedules may have changed.
enum class HandshakeStep : int {
    // The editor's or the import program's window has opened, or the editor has been cleared;
    // also what a missing value reads as.
    Opened = 0,
    // The editor's saved schedule is on disk, or the window has closed without one.
    SavedOrClosed = 1,
    // Closed after a save.
    SavedAndClosed = 2,
};

// True when the value's low 16 bits, all that the viewer looks at, are SavedOrClosed or
// SavedAndClosed.
bool listMayHaveChanged(int handshake);

// The file under the configuration folder that XDG_CONFIG_HOME names when it is absolute (a
// relative one would put the settings wherever the program runs), else under home's .config;
// without a home, under the account's home folder. Either may be null.
std::filesystem::path filePathFor(const char* configHome, const char* home);
// The same from this process's environment: each program's main asks once.
std::filesystem::path filePathFromEnvironment();

} // namespace Settings

// The settings in one file, read afresh at each access.
class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path file);

    const std::filesystem::path& path() const { return file; }

    // Missing key or value, empty text, text that is not a decimal integer within 32 bits: the
    // default. A value of another type than text, or a file over kMaxFileBytes, throws StoreError
    // the first time this process meets it, and reads as missing afterwards.
    int readInteger(std::string_view section, std::string_view name, int defaultValue) const;
    // Stores the decimal text; every other byte of the file stays. Throws StoreError when the
    // settings cannot be written, a file over kMaxFileBytes among them.
    void writeInteger(std::string_view section, std::string_view name, int value) const;
    // As writeInteger, only while expected agrees to the integer stored, as read under the same
    // lock (nullopt: missing, or not a decimal integer); false, with nothing written, otherwise.
    bool replaceInteger(std::string_view section, std::string_view name,
                        const std::function<bool(std::optional<int> stored)>& expected,
                        int value) const;

    // The viewer's selected list position, "index" in section "index".
    int savedSelection() const;
    void saveSelection(int position) const;

    // The launch handshake as stored: a step, or whatever else the file holds.
    int handshake() const;
    void setHandshake(Settings::HandshakeStep step) const;
    // A window's close: reads (Opened when missing), adds 1 and writes the sum.
    void raiseHandshake() const;

private:
    std::filesystem::path file;
};
