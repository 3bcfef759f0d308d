#pragma once

#include "idle_seams.h"

#include <QDir>
#include <QString>
#include <QTest>
#include <benchmark/benchmark.h>
#include <platform/qt_text.h>
#include <store/settings.h>
#include <utility>
#include <viewer/main_window.h>

// The viewer's main window on a store folder as a user meets it once the splash window has
// handed over, with dialogs that only record what they would show.
struct ShownMainWindow {
    ShownMainWindow(SettingsFile settings, const QString& storePath, TodayFunction today)
        : window(dialogs, shell, std::move(today), std::move(settings), QDir(storePath),
                 storePath) {}

    // Shown and activated; false, with the benchmark's error, when it never came on the screen.
    bool open(benchmark::State& state) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("the window was never shown");
            return false;
        }
        window.FormActivate();
        return true;
    }
    // A message or question shown means the benchmark timed something else than it meant to.
    void failOnMessage(benchmark::State& state) const {
        if (!dialogs.shown.isEmpty())
            state.SkipWithError(toUtf8(dialogs.shown.first()).c_str());
    }

    RecordingDialogs dialogs;
    IdleShell shell;
    MainWindow window;
};
