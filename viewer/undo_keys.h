#pragma once

#include <QKeySequence>
#include <QObject>
#include <QShortcut>
#include <QWidget>

// Ctrl+Z takes the last change back, Ctrl+Shift+Z and Ctrl+Y make it again, in every window
// whose changes the undo history keeps.
template <typename Receiver>
void addUndoKeys(QWidget& window, Receiver* receiver, void (Receiver::*undo)(),
                 void (Receiver::*redo)()) {
    const auto add = [&window, receiver](const QKeySequence& keys, void (Receiver::*handler)()) {
        QObject::connect(new QShortcut(keys, &window), &QShortcut::activated, receiver, handler);
    };
    add(QKeySequence::Undo, undo);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), redo);
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), redo);
}
