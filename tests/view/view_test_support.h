/*
 * Builds small schedules for the view tests, with a distinct colour for each mode so that a pixel
 * tells which mode was drawn. MakeSchedule colours its modes through ModeColour, so it can take at
 * most seven.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <store/colors.h>
#include <store/dates.h>
#include <store/records.h>
#include <support/pixels.h>
#include <support/print_qstring.h>

// Seven clearly different colours, one per mode number.
inline TColor ModeColour(int mode) {
    static const TColor colours[] = {MakeColor(230, 60, 50),  MakeColor(40, 110, 220),
                                     MakeColor(250, 200, 40), MakeColor(60, 170, 80),
                                     MakeColor(150, 70, 180), MakeColor(240, 130, 30),
                                     MakeColor(120, 120, 120)};
    // Modes count from 1 and the array from 0: mode 3 is colours[2]. The index isn't checked, so
    // mode must be 1 to 7.
    return colours[mode - 1];
}

// A schedule whose mode k has ModeColour(k) and the given name.
inline rasprec MakeSchedule(TDateTime start, std::initializer_list<std::uint16_t> cycle,
                            int modeCount, const QString& modeName = QStringLiteral("режим")) {
    rasprec record;
    record.startdate = start;
    record.cyclelen = static_cast<std::uint16_t>(cycle.size());
    std::size_t day = 0;
    for (const std::uint16_t mode : cycle)
        record.cycle[day++] = mode;
    // Mode k goes to modes[k - 1], named "режим1", "режим2" and so on by default.
    for (int k = 1; k <= modeCount; ++k)
        record.modes[static_cast<std::size_t>(k - 1)] =
            MakeMode(modeName + QString::number(k), ModeColour(k));
    record.modecount = static_cast<std::uint16_t>(modeCount);
    return record;
}
