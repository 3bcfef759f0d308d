#pragma once

#include "dialogs.h"
#include "qt_text.h"

#include <exception>
#include <utility>

class QWidget;

// The one place where a failed handler ends: its message goes to the error box and the window
// stays usable. Every failure of the programs (StoreError, PlatformError, the programs' own)
// carries a Russian UTF-8 message in what(). Returns false when the handler failed.
template <typename Handler> bool runGuarded(Dialogs& dialogs, QWidget* parent, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& failure) {
        dialogs.error(parent, toQString(failure.what()));
    }
    return false;
}
