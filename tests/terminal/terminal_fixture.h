#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <store/schedule_store.h>
#include <string>
#include <terminal/program.h>
#include <vector>

// What a run of smena gave: its status and both outputs, as bytes.
struct RunResult {
    int status = -1;
    std::string output;
    std::string errors;
};

// A folder of its own for each test: the store in store/, the data and settings folders and the
// working folder of a child run beside it.
class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override;

    std::filesystem::path storeFolder() const;
    QString path(const QString& relative) const;
    ScheduleEntry addSchedule(const std::string& name, const rasprec& record) const;

    // In this process, on the shared fixed today, UTF-8, output not a terminal, the store given
    // by --store unless the arguments say otherwise; adjust changes the rest of the invocation.
    RunResult runHere(std::vector<std::string> arguments,
                      const std::function<void(Invocation&)>& adjust = {}) const;
    // The built program in a child process, with only the environment given here: HOME,
    // XDG_DATA_HOME and XDG_CONFIG_HOME inside the test's folder, LC_ALL=C.UTF-8, working folder
    // cwd/.
    RunResult runChild(const QStringList& arguments,
                       const QProcessEnvironment& extra = QProcessEnvironment()) const;

    QTemporaryDir dir;
};

// The whole text against tests/terminal/data/NAME byte for byte. With SMENOGRAD_UPDATE_GOLDEN=1
// in the environment the file is written instead, for a look by eye before it is committed.
void expectGolden(const std::string& name, const std::string& text);
