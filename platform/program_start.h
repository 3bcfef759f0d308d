#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class Dialogs;

using MakeProgramWindow = std::function<std::unique_ptr<QWidget>(Dialogs& dialogs)>;

// Runs a program of one window: Russian standard dialogs, message boxes captioned with the
// title, and the window that makeWindow builds over the real dialogs.
int RunWindowProgram(int argc, char* argv[], const QString& title,
                     const MakeProgramWindow& makeWindow);
