// Two commands' whole-process wall time, their runs taken in turns (A B A B ...) so that a drift
// of the machine's speed touches both alike:
//   compare_commands RUNS COMMAND_A... --vs COMMAND_B...
// Prints the median, fastest and slowest run of each and the median of the pairwise ratios A/B.
// Both commands' output goes to /dev/null; a run that fails is reported and ends the comparison.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kWarmUpRuns = 3;

using Command = std::vector<char*>;

// One run's wall time in milliseconds; negative when the command could not run or failed.
double timedRun(const Command& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int error = posix_spawnp(&child, command[0], &actions, nullptr, command.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void printRuns(const char* label, const std::vector<double>& runs) {
    std::printf("%s median %.2f ms (fastest %.2f, slowest %.2f)\n", label, median(runs),
                *std::min_element(runs.begin(), runs.end()),
                *std::max_element(runs.begin(), runs.end()));
}

std::string shown(const Command& command) {
    std::string text;
    for (const char* word : command) {
        if (!word)
            continue;
        if (!text.empty())
            text += ' ';
        text += word;
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    Command a;
    Command b;
    Command* filling = &a;
    for (int k = 2; k < argc; ++k) {
        if (std::string(argv[k]) == "--vs")
            filling = &b;
        else
            filling->push_back(argv[k]);
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (runs < 1 || a.empty() || b.empty()) {
        std::fprintf(stderr, "usage: %s RUNS COMMAND_A... --vs COMMAND_B...\n", argv[0]);
        return 2;
    }
    a.push_back(nullptr);
    b.push_back(nullptr);
    std::vector<double> timesA;
    std::vector<double> timesB;
    std::vector<double> ratios;
    for (int run = -kWarmUpRuns; run < runs; ++run) {
        const double timeA = timedRun(a);
        const double timeB = timedRun(b);
        if (timeA < 0 || timeB < 0) {
            std::fprintf(stderr, "failed: %s\n", shown(timeA < 0 ? a : b).c_str());
            return 1;
        }
        if (run < 0)
            continue;
        timesA.push_back(timeA);
        timesB.push_back(timeB);
        ratios.push_back(timeA / timeB);
    }
    std::printf("A = %s\nB = %s\n", shown(a).c_str(), shown(b).c_str());
    printRuns("A:", timesA);
    printRuns("B:", timesB);
    std::printf("A/B: median of %d paired ratios %.2f\n", runs, median(ratios));
    return 0;
}
