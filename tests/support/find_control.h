#pragma once

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

// The window's control of the given name; a missing one fails the test.
template <typename Control> Control* findControl(const QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no control " << name;
    return found;
}
