#pragma once

#include <store/colors.h>
#include <store/dates.h>
#include <store/records.h>

// The schedule every benchmark draws: a 4-day cycle over three modes with long names.
inline rasprec sampleSchedule() {
    rasprec schedule;
    schedule.startdate = EncodeDate(2010, 3, 1);
    schedule.cyclelen = 4;
    schedule.cycle = {1, 1, 2, 3};
    schedule.modes[0] = makeMode("с 8.00 до 17.00", makeColor(230, 60, 50));
    schedule.modes[1] = makeMode("с 20.00 до 8.00", makeColor(40, 110, 220));
    schedule.modes[2] = makeMode("выходной", makeColor(250, 200, 40));
    schedule.modecount = 3;
    return schedule;
}
