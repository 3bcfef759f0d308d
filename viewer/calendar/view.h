#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <store/colors.h>
#include <store/records.h>

// One month of the three-month view.
struct monthblock {
    std::uint16_t month = 1; // 1 = January
    std::uint16_t year = 1;
    std::uint16_t weekday = 1;     // of the 1st: 1 = Sunday to 7 = Saturday
    std::array<TColor, 32> days{}; // entry d (1 to 31) is the colour of day d; entry 0 unused
};

// The view record: never stored, built afresh for every drawing.
struct ris {
    QString name;
    std::array<monthblock, 3> blocks{};
    std::array<rezhrec, 7> modes{};
    std::uint16_t modecount = 0;
};

// The view of a schedule for a chosen month (1 to 12) and year: the month before, the month and
// the month after, each day in the colour of the mode that falls on it. Throws StoreError naming
// the schedule when the record breaks the store's limits, and with the date error when a block
// falls outside years 1 to 9999.
ris ComputeView(const rasprec& schedule, const QString& name, int month, int year);
