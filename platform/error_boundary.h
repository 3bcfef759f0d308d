#pragma once

#include "dialogs.h"

#include <exception>
#include <store/store_error.h>
#include <utility>

class QWidget;

// The one place where a failed handler ends: its message goes to the error box and the window
// stays usable. Returns false when the handler failed.
template <typename Handler> bool RunGuarded(Dialogs& dialogs, QWidget* parent, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const StoreError& failure) {
        dialogs.error(parent, failure.message());
    } catch (const std::exception& failure) {
        dialogs.error(parent, QString::fromLocal8Bit(failure.what()));
    }
    return false;
}
