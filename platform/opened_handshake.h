#pragma once

class Dialogs;
class QWidget;
class SettingsFile;

// The launch handshake's step "Opened", which the editor and the import program write as their
// window opens. The write waits for the disk, so it follows the window's first painting; a window
// that closes before it has painted writes it first, so that the close's raise of the step always
// follows it. A failed write is told in the error box.
class OpenedHandshake {
public:
    OpenedHandshake(Dialogs& dialogs, const SettingsFile& settings)
        : dialogs(dialogs), settings(settings) {}

    // Written once the window has painted for the first time, unless written before.
    void writeAfterFirstPaint(QWidget& window);
    // Written now, unless written already: before a close raises the step.
    void writeNow(QWidget& window);

private:
    Dialogs& dialogs;
    const SettingsFile& settings;
    bool written = false;
};
