#include <QApplication>
#include <support/application_environment.h>

namespace {

// Message boxes need a widget application; fonts and painters need one before the first test.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    addApplicationEnvironment<QApplication>("platform_test");

} // namespace
