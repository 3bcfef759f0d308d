#include "store/free_days.h"
#include "store/month_model.h"

#include <gtest/gtest.h>
#include <support/schedules.h>

namespace {

// Two rotas of a family, in January 2027: a day-night-rest-rest rota that keeps no working
// times, and a two-day rota whose first mode has one.
struct Family {
    rasprec nights = makeSchedule(EncodeDate(2027, 1, 1), {1, 2, 3, 3},
                                  {{"день", 1}, {"ночь", 2}, {"Выходной", 3}});
    rasprec days = makeSchedule(EncodeDate(2027, 1, 1), {1, 2}, {{"смена", 4}, {"дома", 5}});
    ScheduleHours noTimes{};
    ScheduleHours dayTime = [] {
        ScheduleHours hours;
        hours.modes[0] = WorkingTime{8 * 60, 20 * 60, 60};
        return hours;
    }();
};

TEST(FreeDays, RestIsToldByWorkingTimesOrElseByName) {
    const Family family;
    EXPECT_FALSE(isRestMode(family.nights, family.noTimes, 1));
    EXPECT_FALSE(isRestMode(family.nights, family.noTimes, 2));
    EXPECT_TRUE(isRestMode(family.nights, family.noTimes, 3)) << "named as rest, any case";
    EXPECT_FALSE(isRestMode(family.days, family.dayTime, 1));
    EXPECT_TRUE(isRestMode(family.days, family.dayTime, 2)) << "no working time, whatever its name";
    EXPECT_FALSE(isRestMode(family.days, family.noTimes, 2)) << "neither time nor name";
    for (const char* name : {"вых.", " отсыпной", "отдых", "Отсыпной день"})
        EXPECT_TRUE(isRestMode(makeSchedule(0, {1}, {{name, 1}}), family.noTimes, 1)) << name;
    for (const char* name : {"", "в день", "смена", "до выходного"})
        EXPECT_FALSE(isRestMode(makeSchedule(0, {1}, {{name, 1}}), family.noTimes, 1)) << name;
}

// Free together: both rest, or one rests while the other has leave or no mode; a changed day to a
// working mode takes the day away.
TEST(FreeDays, TogetherOnlyWhereEveryoneIsFree) {
    const Family family;
    DayChanges nightChanges;
    nightChanges.set(EncodeDate(2027, 1, 2), Absence::Leave); // a night, now leave; days: дома
    nightChanges.set(EncodeDate(2027, 1, 4), 1);              // a rest day worked; days: дома
    DayChanges dayChanges;
    dayChanges.set(EncodeDate(2027, 1, 5), kNoMode); // смена to no mode; nights: день
    dayChanges.set(EncodeDate(2027, 1, 7), kNoMode); // смена to no mode; nights: выходной
    const YearMonth january{2027, 1};
    const MonthModel nights = monthOf(family.nights, nightChanges, january);
    const MonthModel days = monthOf(family.days, dayChanges, january);
    const std::vector<ScheduleMonth> both = {{&family.nights, &family.noTimes, &nights},
                                             {&family.days, &family.dayTime, &days}};
    const std::vector<bool> free = freeTogether(both);
    ASSERT_EQ(free.size(), 31u);
    const std::vector<int> expected = {2, 7, 8, 12, 16, 20, 24, 28};
    for (int day = 1; day <= 31; ++day) {
        const bool listed = std::find(expected.begin(), expected.end(), day) != expected.end();
        EXPECT_EQ(free[static_cast<std::size_t>(day - 1)], listed) << "day " << day;
    }
    EXPECT_TRUE(freeTogether({}).empty());
}

} // namespace
