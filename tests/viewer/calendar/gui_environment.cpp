#include <QGuiApplication>
#include <support/application_environment.h>

namespace {

// Fonts and painters need an application object before the first test draws.
[[maybe_unused]] ::testing::Environment* const kGuiEnvironment =
    addApplicationEnvironment<QGuiApplication>("calendar_test");

} // namespace
