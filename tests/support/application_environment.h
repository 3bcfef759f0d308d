#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>

// Makes the application object that widgets, fonts and painters need before the first test,
// and removes it after the last.
template <typename Application> class ApplicationEnvironment : public ::testing::Environment {
public:
    explicit ApplicationEnvironment(const char* programName) : name(programName) {}
    void SetUp() override { app = std::make_unique<Application>(argc, argv); }
    void TearDown() override { app.reset(); }

private:
    std::string name;
    int argc = 1;
    char* argv[2] = {name.data(), nullptr};
    std::unique_ptr<Application> app;
};

template <typename Application>
::testing::Environment* addApplicationEnvironment(const char* programName) {
    return ::testing::AddGlobalTestEnvironment(
        new ApplicationEnvironment<Application>(programName));
}
