#pragma once

#include <QString>

// The faces of every canvas and of the windows, embedded in the programs so that pictures and
// windows look the same on every machine. Registered on first use; needs a running
// QGuiApplication.
QString proportionalFamily();
// Cyrillic letters about 5.5 pixels wide at 11 pixels, as the windows' given sizes expect.
QString windowFamily();
// Cyrillic letters, 7 pixels wide at 11 points.
QString fixedPitchFamily();
