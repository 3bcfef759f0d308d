#pragma once

class QWidget;

// For scripts/measure-startup.sh, which runs the viewer against a bare window: with
// SMENOGRAD_STARTUP_PROBE set, once the window has painted for the first time the program
// prints "shown <wall clock in microseconds> <peak memory in KiB>" and quits. The peak is taken
// there, so that what a program does while it quits is not counted.
void InstallStartupProbe(QWidget& window);
