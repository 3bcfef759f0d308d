/*
 * Writes the step at most once per object, whichever call comes first.
 */
#include "opened_handshake.h"

#include "error_boundary.h"
#include "first_paint.h"

#include <QWidget>
#include <store/settings.h>
#include <utility>

void OpenedHandshake::writeAfterFirstPaint(QWidget& window) {
    afterFirstPaint(window, [this, &window] { writeNow(window); });
}

void OpenedHandshake::writeNow(QWidget& window) {
    // The flag is set before the write, so a failed write is not repeated by a later call.
    if (std::exchange(written, true))
        return;
    runGuarded(dialogs, &window,
               [this] { settings.setHandshake(Settings::HandshakeStep::Opened); });
}
