// smena: the shifts of a Smenograd schedule in the terminal.
#include "production_calendar_loader.h"
#include "program.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <store/absence_colors.h>
#include <store/settings.h>
#include <string_view>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace {

std::optional<std::string> environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::filesystem::path currentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : folder;
}

// The whole text in as few writes as it takes; false when it could not all be written.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// 0 when the output is no terminal or does not tell its width.
std::size_t terminalColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

} // namespace

int main(int argc, char** argv) {
    // The encoding is all that smena takes from the locale; loading the other categories would
    // cost start-up time for nothing.
    std::setlocale(LC_CTYPE, "");
    Invocation invocation;
    invocation.arguments.assign(argv + 1, argv + argc);
    invocation.codeset = nl_langinfo(CODESET);
    invocation.today = fromSysDays(std::chrono::sys_days{systemToday()});
    invocation.outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
    invocation.noColor = environmentVariable("NO_COLOR");
    invocation.term = environmentVariable("TERM");
    invocation.columns = environmentVariable("COLUMNS");
    invocation.terminalColumns = invocation.outputIsTerminal ? terminalColumns() : 0;
    invocation.places = {environmentVariable("XDG_DATA_HOME"), environmentVariable("HOME"),
                         currentFolder()};
    const SettingsFile settings(Settings::filePathFromEnvironment());
    invocation.savedSelection = [settings] { return settings.savedSelection(); };
    invocation.absenceColors = [settings] { return readAbsenceColors(settings); };
    invocation.calendarOf = loadSmenaCalendar;

    Outcome outcome = runSmena(invocation);
    if (!writeAll(STDOUT_FILENO, outcome.output))
        outcome = outputFailure(invocation);
    writeAll(STDERR_FILENO, outcome.errors);
    return outcome.status;
}
