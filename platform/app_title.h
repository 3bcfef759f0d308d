#pragma once

#include <QString>

// The application title: the caption of plain message boxes. Kept apart from Qt's display
// name, which the window system would append to every window caption.
void setApplicationTitle(const QString& title);
QString applicationTitle();
