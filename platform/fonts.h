#pragma once

#include <QString>

// The faces of every canvas, embedded in the program so that pictures look the same on every
// machine. Registered on first use; needs a running QGuiApplication.
QString ProportionalFamily();
// Cyrillic letters, 7 pixels wide at 11 points.
QString FixedPitchFamily();
