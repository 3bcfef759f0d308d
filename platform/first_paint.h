#pragma once

#include <functional>

class QWidget;

// Runs the action once the window has painted for the first time, after the painted picture
// has gone to the screen: work that the window does not need to appear waits until it has.
void afterFirstPaint(QWidget& window, std::function<void()> action);

// For scripts/measure-startup.sh, which runs the viewer against a bare window: with
// SMENOGRAD_STARTUP_PROBE set, once the window has painted for the first time the program
// prints "shown <wall clock in microseconds> <peak memory in KiB> <processor time of all its
// threads in microseconds> <page faults>" and quits. The figures are taken there, so that what
// a program does while it quits is not counted. Of the actions after the first paint, the one
// installed last runs first: install the probe last.
void installStartupProbe(QWidget& window);
