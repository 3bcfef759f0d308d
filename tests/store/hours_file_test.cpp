/*
 * Checks the text form of a schedule's working hours in both directions and the messages for hours
 * that are wrong. readHoursFile turns bytes into ScheduleHours and writeHoursFile turns them back,
 * so many tests run one after the other and compare bytes or values. Damaged text must raise
 * DamagedHoursError, whose whole message is compared, while hoursProblem judges values before they
 * are written. The helpers convert between strings and bytes, so no file on disk is involved.
 */
#include "store/working_times.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ::testing::HasSubstr;

// The span borrows the text's memory, so the text must live until the reader returns. A temporary
// string passed to read() does, as it lasts to the end of the full expression.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string textOf(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The file name is there for the messages. With the default count of 3, a line for mode 4 is
// damage; texts that go up to mode 7 must pass 7.
ScheduleHours read(std::string_view text, std::uint16_t modecount = 3) {
    return readHoursFile(bytesOf(text), "rasp3.hrs", modecount);
}

// Expects text with bare LF ends: a CR already there would be doubled. Both branches build a
// std::string because the conditional needs one common type.
std::string withCrLf(std::string_view text) {
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

constexpr std::string_view kHead = "smenograd-hours 1\n";

} // namespace

TEST(HoursFile, ReadsEveryLineOfTheForm) {
    const ScheduleHours hours = read("smenograd-hours 1\n"
                                     "calendar kz\n"
                                     "week 36\n"
                                     "period half-year\n"
                                     "1 08:00 20:00 60\n"
                                     "2 20:00 08:00 45\n"
                                     "3 08:00 08:00 1439\n");
    // timeOf counts modes from 1, while the `modes` array used further down counts from 0. Times
    // are minutes from midnight, so 08:00 is 480.
    EXPECT_EQ(hours.timeOf(1), (WorkingTime{8 * 60, 20 * 60, 60}));
    EXPECT_EQ(hours.timeOf(2), (WorkingTime{20 * 60, 8 * 60, 45}));
    // An end before the start lies on the next day: 480 - 1200 is -720, and a day of 1440 minutes
    // added gives 720.
    EXPECT_EQ(hours.timeOf(2)->shiftMinutes(), 12 * 60);
    // Equal start and end mean a full day, not an empty shift. That is why a break of 1439 minutes
    // is still accepted on this line.
    EXPECT_EQ(hours.timeOf(3)->shiftMinutes(), 24 * 60) << "a day and a night";
    EXPECT_FALSE(hours.timeOf(4));
    EXPECT_EQ(hours.country, CalendarCountry::Kazakhstan);
    EXPECT_EQ(hours.weekHours, 36);
    EXPECT_EQ(hours.period, AccountingPeriod::HalfYear);
    EXPECT_EQ(hours.lineEnds, LineEnds::Lf);

    // The first line alone is a complete file, and all settings then have their default values.
    const ScheduleHours none = read(kHead);
    EXPECT_TRUE(none.isDefault());
    EXPECT_EQ(none, ScheduleHours{});
}

// Each value of each setting, either line end, and lines left out or given at their defaults:
// whatever is read writes back as the same bytes.
TEST(HoursFile, WhatIsReadWritesBackByteForByte) {
    // The second file spells out the defaults, so the reader has to remember that those lines were
    // there; the writer would otherwise drop them. The break of 719 in the last file is the
    // longest that a shift of 720 minutes allows.
    const std::vector<std::string> files = {
        "smenograd-hours 1\n",
        "smenograd-hours 1\ncalendar ru\nweek 40\nperiod month\n",
        "smenograd-hours 1\ncalendar by\n",
        "smenograd-hours 1\ncalendar none\nperiod year\n",
        "smenograd-hours 1\nweek 24\nperiod quarter\n7 00:00 23:59 0\n",
        "smenograd-hours 1\n1 00:00 00:01 0\n2 23:59 00:00 0\n3 12:30 12:30 0\n",
        "smenograd-hours 1\ncalendar kz\nweek 36\nperiod half-year\n1 08:00 20:00 60\n"
        "2 20:00 08:00 60\n3 09:15 18:45 30\n4 07:00 19:00 719\n5 01:00 02:00 59\n"
        "6 10:00 10:00 1439\n7 22:00 06:00 0\n",
    };
    for (const std::string& lf : files) {
        for (const std::string& text : {lf, withCrLf(lf)}) {
            SCOPED_TRACE(text);
            const ScheduleHours hours = read(text, 7);
            // Each text has at least one line break, so the CR LF copy differs from `lf` and the
            // comparison tells the two forms apart.
            EXPECT_EQ(hours.lineEnds, text == lf ? LineEnds::Lf : LineEnds::CrLf);
            EXPECT_EQ(textOf(writeHoursFile(hours)), text);
        }
    }
}

TEST(HoursFile, SettingsOtherThanTheDefaultsAreWrittenAndTheDefaultsLeftOut) {
    ScheduleHours hours;
    EXPECT_EQ(textOf(writeHoursFile(hours)), kHead);
    // Index 1 is mode 2, as the written line shows.
    hours.modes[1] = WorkingTime{20 * 60, 8 * 60, 60};
    hours.country = CalendarCountry::None;
    hours.period = AccountingPeriod::Quarter;
    EXPECT_EQ(textOf(writeHoursFile(hours)),
              "smenograd-hours 1\ncalendar none\nperiod quarter\n2 20:00 08:00 60\n");
    // Set last but written between calendar and period: the order of lines is fixed by the format,
    // and the reader refuses another order.
    hours.weekHours = 24;
    hours.lineEnds = LineEnds::CrLf;
    const std::string crlf = textOf(writeHoursFile(hours));
    EXPECT_EQ(crlf, "smenograd-hours 1\r\ncalendar none\r\nweek 24\r\nperiod quarter\r\n"
                    "2 20:00 08:00 60\r\n");
    // What is read knows which lines the file had.
    hours.countryLine = hours.weekLine = hours.periodLine = true;
    EXPECT_EQ(read(crlf), hours);
}

TEST(HoursFile, OnlyAWorkingTimeOrASettingOtherThanTheDefaultNeedsAFile) {
    // Starts from the defaults and applies one change, so each check below shows that this change
    // alone is enough to need a file.
    const auto changed = [](auto change) {
        ScheduleHours hours;
        change(hours);
        return hours;
    };
    EXPECT_TRUE(ScheduleHours{}.isDefault());
    // Neither the kind of line end nor the presence of lines at default values counts as a setting
    // worth keeping.
    EXPECT_TRUE(read("smenograd-hours 1\r\ncalendar ru\r\nweek 40\r\nperiod month\r\n").isDefault())
        << "lines at their defaults, in the other form";
    EXPECT_FALSE(changed([](ScheduleHours& h) { h.modes[6] = WorkingTime{0, 60, 0}; }).isDefault());
    EXPECT_FALSE(changed([](ScheduleHours& h) { h.country = CalendarCountry::None; }).isDefault());
    EXPECT_FALSE(changed([](ScheduleHours& h) { h.weekHours = 36; }).isDefault());
    EXPECT_FALSE(changed([](ScheduleHours& h) { h.period = AccountingPeriod::Year; }).isDefault());
}

TEST(HoursFile, TheLargestSoundFileFitsItsLimitAndALargerOneIsRefused) {
    // Takes the longest spelling of each setting: "none" for the calendar, "half-year" for the
    // period, and a four-digit break for all seven modes. With LF the first line and the settings
    // take 18 + 14 + 8 + 17 = 57 bytes and the modes 7 * 19 = 133, together 190. CR LF adds one
    // byte for each of the 11 lines, which makes 201. A longer value added to the format must
    // raise the limits as well.
    ScheduleHours largest;
    largest.country = CalendarCountry::None;
    largest.weekHours = 36;
    largest.period = AccountingPeriod::HalfYear;
    largest.countryLine = largest.weekLine = largest.periodLine = true;
    for (auto& time : largest.modes)
        time = WorkingTime{8 * 60, 8 * 60, 1439};
    for (const LineEnds form : {LineEnds::Lf, LineEnds::CrLf}) {
        largest.lineEnds = form;
        const std::string text = textOf(writeHoursFile(largest));
        SCOPED_TRACE(text);
        EXPECT_EQ(text.size(), maxHoursFileBytes(form));
        EXPECT_LE(text.size(), kMaxHoursFileBytes);
        EXPECT_EQ(read(text, 7), largest);
        // The limit named is the one for the file's own form of line end, 190 or 201 bytes, not
        // the larger of the two.
        const std::string tooLarge = "Файл часов \"rasp3.hrs\" повреждён: он больше " +
                                     std::to_string(text.size()) + " байт.";
        try {
            // One byte too many is enough. The added "1" is also a line without a break, so the
            // size must be judged before the lines for this message to appear.
            read(text + "1", 7);
            ADD_FAILURE() << "read";
        } catch (const DamagedHoursError& error) {
            EXPECT_EQ(error.what(), tooLarge);
            EXPECT_EQ(error.line(), 0u);
        }
    }
}

// Each damage is told with the file and the first line that shows it.
TEST(HoursFile, DamageIsToldWithTheFileAndTheLine) {
    const std::string head(kHead);
    // Shared by the lines that begin like a mode line but break its strict form: one space between
    // parts, two digits for hours and minutes, no leading zeros in the mode number or the break,
    // no plus sign. Numbers as large as 99999999999 get this message too, while -1 as a break has
    // one of its own.
    const std::string shape = "строка режима должна иметь вид \"N ЧЧ:ММ ЧЧ:ММ П\" (номер, "
                              "начало, конец, перерыв в минутах)";
    const std::string unknown =
        "непонятная строка (бывают строки calendar, week, period и строки режимов)";
    struct Case {
        std::string text;
        std::string expected; // after "Файл часов "rasp3.hrs" повреждён: "
    };
    // Several cases settle which message wins. A repeated setting is told as a repeat even if its
    // value differs, and a line that begins with a space is unknown, not a misshapen mode line.
    // One space ends the setting's name, so "calendar  ru" has the value " ru". A break must be
    // strictly shorter than the shift: from 08:00 to 20:00 is 720 minutes, so 720 is refused.
    const Case cases[] = {
        {"", "строка 1: файл пуст"},
        {"smenograd-hours 1", "строка 1: строка не кончается переводом строки"},
        {head + "1 08:00 20:00 60", "строка 2: строка не кончается переводом строки"},
        {"smenograd-changes 1\n",
         "строка 1: это не файл часов (первая строка должна быть \"smenograd-hours 1\")"},
        {"smenograd-hours 01\n",
         "строка 1: это не файл часов (первая строка должна быть \"smenograd-hours 1\")"},
        {"smenograd-hours 2\n",
         "строка 1: неизвестная версия формата 2 (программа знает версию 1)"},
        {"smenograd-hours 1\r\n1 08:00 20:00 60\n",
         "строка 2: строки файла кончаются по-разному: первая — CR LF, эта — LF"},
        {head + "1 08:00 20:00 60\r\n",
         "строка 2: строки файла кончаются по-разному: первая — LF, эта — CR LF"},
        {head + "1 24:00 08:00 0\n",
         "строка 2: времени 24:00 не бывает (бывает от 00:00 до 23:59)"},
        {head + "1 08:00 07:60 0\n",
         "строка 2: времени 07:60 не бывает (бывает от 00:00 до 23:59)"},
        {head + "1 08:00 20:00 -1\n", "строка 2: перерыв не может быть отрицательным"},
        {head + "1 08:00 20:00 720\n", "строка 2: перерыв 720 мин не короче смены (720 мин)"},
        {head + "1 20:00 08:00 99999999999\n", "строка 2: " + shape},
        {head + "99999999999 20:00 08:00 0\n", "строка 2: " + shape},
        {head + "1 08:00 08:00 1440\n", "строка 2: перерыв 1440 мин не короче смены (1440 мин)"},
        {head + "0 08:00 20:00 60\n", "строка 2: режима 0 не бывает (режимы нумеруются с 1)"},
        {head + "4 08:00 20:00 60\n", "строка 2: режима 4 у расписания нет (режимов 3)"},
        {head + "1 08:00 20:00 60\n1 08:00 20:00 60\n", "строка 3: режим 1 повторяется"},
        {head + "2 08:00 20:00 60\n1 08:00 20:00 60\n",
         "строка 3: режим 1 стоит после режима 2 (режимы идут по порядку)"},
        {head + "1 8:00 20:00 60\n", "строка 2: " + shape},
        {head + "1 08:00 20:00\n", "строка 2: " + shape},
        {head + "1 08:00 20:00 60 \n", "строка 2: " + shape},
        {head + "1  08:00 20:00 60\n", "строка 2: " + shape},
        {head + "01 08:00 20:00 60\n", "строка 2: " + shape},
        {head + "1 08:00 20:00 060\n", "строка 2: " + shape},
        {head + "1 08:00 20:00 +60\n", "строка 2: " + shape},
        {head + "1 08.00 20:00 60\n", "строка 2: " + shape},
        {head + "\n", "строка 2: " + unknown},
        {head + "holidays ru\n", "строка 2: " + unknown},
        {head + " 1 08:00 20:00 60\n", "строка 2: " + unknown},
        {head + "calendar ua\n",
         "строка 2: у строки calendar значение \"ua\", а бывает ru, by, kz или none"},
        {head + "calendar  ru\n",
         "строка 2: у строки calendar значение \" ru\", а бывает ru, by, kz или none"},
        {head + "week\n", "строка 2: у строки week значение \"\", а бывает 40, 36 или 24"},
        {head + "week 38\n", "строка 2: у строки week значение \"38\", а бывает 40, 36 или 24"},
        {head + "period halfyear\n", "строка 2: у строки period значение \"halfyear\", а бывает "
                                     "month, quarter, half-year или year"},
        {head + "calendar ru\ncalendar by\n", "строка 3: строка calendar повторяется"},
        {head + "week 40\nweek 40\n", "строка 3: строка week повторяется"},
        {head + "period year\ncalendar by\n",
         "строка 3: строка calendar должна стоять перед строкой period"},
        {head + "period year\nweek 36\n",
         "строка 3: строка week должна стоять перед строкой period"},
        {head + "1 08:00 20:00 60\nweek 36\n",
         "строка 3: строка week должна стоять перед строками режимов"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            read(c.text);
            ADD_FAILURE() << "read";
        } catch (const DamagedHoursError& error) {
            // The table leaves out the common beginning and the final full stop, which are added
            // here; the comparison is of the whole message.
            EXPECT_EQ(error.what(), "Файл часов \"rasp3.hrs\" повреждён: " + c.expected + ".");
        }
    }
}

TEST(HoursFile, HoursThatNoFileCouldHoldAreToldBeforeAWrite) {
    // `mode` counts from 1 and must lie from 1 to 7: a 0 would turn into a huge index after the
    // cast.
    const auto with = [](int mode, WorkingTime time) {
        ScheduleHours hours;
        hours.modes[static_cast<std::size_t>(mode - 1)] = time;
        return hours;
    };
    ScheduleHours oddWeek;
    oddWeek.weekHours = 38;
    struct Case {
        ScheduleHours hours;
        std::string expected;
    };
    // The first case is sound and sits right at the edges: from 0 to 1439 is a shift of 1439
    // minutes, and a break of 1438 is one minute shorter. An end of 1440 is refused, since the
    // last time of a day is 23:59, or 1439.
    const Case cases[] = {
        {with(3, WorkingTime{0, 1439, 1438}), ""},
        {with(4, WorkingTime{0, 60, 0}), "режима 4 у расписания нет (режимов 3)"},
        {with(2, WorkingTime{-1, 60, 0}),
         "режим 2: начало и конец должны лежать от 00:00 до 23:59"},
        {with(2, WorkingTime{0, 1440, 0}),
         "режим 2: начало и конец должны лежать от 00:00 до 23:59"},
        {with(1, WorkingTime{0, 60, -5}), "режим 1: перерыв не может быть отрицательным"},
        {with(1, WorkingTime{0, 60, 60}), "режим 1: перерыв 60 мин не короче смены (60 мин)"},
        {oddWeek, "рабочей недели 38 часов не бывает (бывает 40, 36 или 24)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // No value means no problem, which the table writes as an empty text. These messages name
        // the mode but neither a file nor a line, as nothing has been written yet.
        EXPECT_EQ(hoursProblem(c.hours, 3).value_or(""), c.expected);
        if (c.expected.empty()) {
            // Ties the two checks together: hours that hoursProblem accepts must also be accepted
            // by the reader and come back equal.
            EXPECT_EQ(read(textOf(writeHoursFile(c.hours))), c.hours);
        }
    }
    // The bound is the schedule's own number of modes, here 6, and not the seven places that
    // ScheduleHours has.
    EXPECT_THAT(hoursProblem(with(7, WorkingTime{0, 60, 0}), 6).value_or(""),
                HasSubstr("режима 7 у расписания нет"));
}
