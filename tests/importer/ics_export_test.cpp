#include "calendar_reading.h"
#include "import_fixture.h"

#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <importer/ics_export.h>
#include <libical/ical.h>
#include <platform/qt_text.h>
#include <store/cycle.h>

namespace {

struct ParsedEvent {
    QString uid;
    QString summary;
    QString color;
};

QString propertyText(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(event, kind);
    return property ? QString::fromUtf8(icalproperty_get_value_as_string(property)) : QString();
}

std::vector<ParsedEvent> parseEvents(const QByteArray& text) {
    std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> calendar(
        icalparser_parse_string(text.constData()), icalcomponent_free);
    EXPECT_NE(calendar, nullptr);
    std::vector<ParsedEvent> events;
    if (!calendar)
        return events;
    for (icalcomponent* event =
             icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT))
        events.push_back({QString::fromUtf8(icalcomponent_get_uid(event)),
                          QString::fromUtf8(icalcomponent_get_summary(event)),
                          propertyText(event, ICAL_COLOR_PROPERTY)});
    return events;
}

struct CalendarCase {
    const char* label;
    rasprec schedule;
    std::bitset<kMaxModes> ticked;
    TDateTime firstDate;
    DayChanges changes = {};
};

CalendarExport request(const QString& name, const rasprec& schedule, TDateTime firstDate,
                       std::bitset<kMaxModes> ticked = std::bitset<kMaxModes>().set(),
                       const DayChanges& changes = {}) {
    return {name,   schedule,  changes,
            ticked, firstDate, QDateTime(QDate(2010, 5, 15), QTime(12, 0), QTimeZone::utc())};
}

CalendarExport request(const CalendarCase& c) {
    return request(QStringLiteral("график"), c.schedule, c.firstDate, c.ticked, c.changes);
}

QSet<QString> uidsOf(const QByteArray& text) {
    QSet<QString> uids;
    for (const ParsedEvent& event : parseEvents(text))
        uids.insert(event.uid);
    return uids;
}

std::bitset<kMaxModes> ticked(std::initializer_list<int> modes) {
    std::bitset<kMaxModes> ticked;
    for (int mode : modes)
        ticked.set(static_cast<std::size_t>(mode - 1));
    return ticked;
}

DayChanges changes(std::initializer_list<DayChange> list) {
    DayChanges changes;
    for (const DayChange& change : list)
        changes.set(change.date, change.mode);
    return changes;
}

constexpr TDateTime kThreeYears = 3 * 365 + 1;
// Events are looked at from this many days before the first date, where there must be none.
constexpr TDateTime kDaysBefore = 40;

QString modeName(const rasprec& schedule, int mode) {
    return toQString(schedule.modes[static_cast<std::size_t>(mode - 1)].name.text());
}

// What a calendar must show as all-day events: the effective mode of every day from the first
// date on, if ticked and without a working time, and every absence whatever is ticked.
CalendarDays expectedDays(const CalendarExport& r, TDateTime to) {
    CalendarDays days;
    for (TDateTime date = r.firstDate; date < to; ++date) {
        const DayMode day = effectiveModeOf(r.schedule, r.changes, date);
        if (day.absence)
            days[date] << toQString(kindOf(*day.absence).name);
        else if (day.mode != kNoMode && r.tickedModes.test(day.mode - 1u) &&
                 !r.hours.timeOf(day.mode))
            days[date] << modeName(r.schedule, day.mode);
    }
    return days;
}

// And as timed events: the working time of every such day's mode that has one, in the zone, a
// night shift ending on the next day; none that would end after 31.12.9999. From `from` up to
// `to`, in seconds of Unix time.
TimedOccurrences expectedTimed(const CalendarExport& r, qint64 from, qint64 to) {
    // A zone that nobody knows gives times without a zone, which the readings take as UTC.
    const QString zone =
        QTimeZone::isTimeZoneIdAvailable(r.timeZone.toUtf8()) ? r.timeZone : QString();
    TimedOccurrences occurrences;
    for (TDateTime date = r.firstDate; isValidStoredDate(date); ++date) {
        const DayMode day = effectiveModeOf(r.schedule, r.changes, date);
        if (day.mode == kNoMode || !r.tickedModes.test(day.mode - 1u))
            continue;
        const std::optional<WorkingTime>& time = r.hours.timeOf(day.mode);
        if (!time)
            continue;
        const TDateTime endDate = time->end > time->start ? date : date + 1;
        const qint64 start = secondsAt(zone, date, time->start);
        if (start >= to)
            break;
        if (start >= from && isValidStoredDate(endDate))
            occurrences.push_back(
                {modeName(r.schedule, day.mode), start, secondsAt(zone, endDate, time->end)});
    }
    return occurrences;
}

void expectSameDays(const CalendarDays& shown, const CalendarDays& expected, TDateTime from,
                    TDateTime to) {
    const auto on = [](const CalendarDays& days, TDateTime date) {
        const auto found = days.find(date);
        return found == days.end() ? QStringList() : found->second;
    };
    for (TDateTime date = from; date < to; ++date)
        ASSERT_EQ(on(shown, date), on(expected, date)) << "day " << date;
}

// The export read strictly, and expanded by libical too where libical can, shows the ticked
// effective mode of every day for three years (or up to 31.12.9999) and nothing before, at its
// working time where the mode has one.
void expectCalendarShowsEffectiveModes(const CalendarExport& r) {
    const QByteArray text = exportCalendar(r);
    EXPECT_FALSE(text.contains("00000000"));
    const TDateTime from = r.firstDate - kDaysBefore;
    const TDateTime to = std::min(r.firstDate + kThreeYears, EncodeDate(9999, 12, 31) + 1);
    const CalendarDays expected = expectedDays(r, to);
    const qint64 fromSecond = secondsAt(QString(), from, 0);
    const qint64 toSecond = secondsAt(QString(), to - 1, 0);
    const TimedOccurrences expectedTimes = expectedTimed(r, fromSecond, toSecond);
    {
        SCOPED_TRACE("strict reading");
        expectSameDays(strictDays(text, from, to), expected, from, to);
        EXPECT_EQ(strictTimed(text, fromSecond, toSecond), expectedTimes);
    }
    std::vector<TDateTime> strictStarts;
    for (const TextEvent& event : strictEvents(text))
        strictStarts.push_back(event.start);
    EXPECT_EQ(libicalStarts(text), strictStarts);
    if (DecodeDate(to - 1).year <= 3000) {
        SCOPED_TRACE("libical");
        expectSameDays(libicalDays(text, from, to), expected, from, to);
        EXPECT_EQ(libicalTimed(text, fromSecond, toSecond), expectedTimes);
    }
}

void expectCalendarShowsEffectiveModes(const CalendarCase& c) {
    SCOPED_TRACE(c.label);
    expectCalendarShowsEffectiveModes(request(c));
}

ScheduleHours hoursOf(std::initializer_list<std::pair<int, WorkingTime>> times) {
    ScheduleHours hours;
    for (const auto& [mode, time] : times)
        hours.modes[static_cast<std::size_t>(mode - 1)] = time;
    return hours;
}

constexpr int kHour = 60;
const WorkingTime kDayShift{8 * kHour, 20 * kHour, kHour};
const WorkingTime kNightShift{20 * kHour, 8 * kHour, kHour};

} // namespace

// Every event is an all-day event of one day, repeating every cycle length days without end or
// alone on a changed date, and over three years the calendar shows exactly the ticked effective
// modes, day by day.
TEST(CalendarExport, ShowsTheTickedModesOfEveryDayForThreeYears) {
    const std::vector<ModeSpec> sevenModes{
        {"в день", makeColor(255, 0, 0)},
        {"в ночь", makeColor(0, 0, 128)},
        {"с 8.00 до 17.00, обед; перерыв", makeColor(0, 128, 0)},
        // 100 bytes of UTF-8: the line is folded inside the name.
        {repeated("ы", kModeNameBytes), makeColor(255, 255, 0)},
        {"выходной", makeColor(0, 0, 255)},
        {"", makeColor(10, 20, 30)},
        {"не в цикле", makeColor(1, 2, 3)}};
    // From 1 May 2010 the cycle gives день, ночь, отдых, отдых, день, ...; отдых is not ticked.
    const rasprec rest = dayNightRestSchedule();
    const DayChanges restChanges = changes({
        {EncodeDate(2010, 4, 20), 1}, // before the first date: shown nowhere
        {EncodeDate(2010, 5, 1), 2},  // the first date, to another mode
        {EncodeDate(2010, 5, 2), kNoMode},
        {EncodeDate(2010, 5, 5), 3},  // to a mode that is not ticked
        {EncodeDate(2010, 5, 7), 1},  // from a mode that is not ticked
        {EncodeDate(2010, 5, 10), 2}, // to the cycle's own mode
        {EncodeDate(2012, 2, 29), 1},
        {EncodeDate(2013, 4, 30), kNoMode},
        {EncodeDate(2014, 1, 1), 1}, // after the three years looked at
    });
    const CalendarCase cases[] = {
        {"worked example, chosen date after the start", workedExample2008(), ticked({1, 2}),
         EncodeDate(2010, 5, 1)},
        {"days off left out", workedExample2008(), ticked({1}), EncodeDate(2010, 5, 1)},
        {"16 days, 7 modes, starting years after the chosen date",
         makeSchedule(EncodeDate(2015, 3, 17), {1, 2, 3, 4, 5, 6, 1, 1, 2, 2, 3, 4, 5, 5, 6, 3},
                      sevenModes),
         ticked({1, 3, 4, 6, 7}), EncodeDate(2010, 2, 1)},
        {"one-day cycle from its own start",
         makeSchedule(EncodeDate(2024, 2, 29), {1}, {sevenModes[0]}), ticked({1}),
         EncodeDate(2024, 2, 29)},
        {"a century year without 29 February",
         makeSchedule(EncodeDate(2099, 12, 30), {2, 1, 1, 2, 1}, {sevenModes[0], sevenModes[4]}),
         ticked({1, 2}), EncodeDate(2100, 2, 1)},
        {"changed days", rest, ticked({1, 2}), EncodeDate(2010, 5, 1), restChanges},
        {"changed days, every mode ticked", rest, ticked({1, 2, 3}), EncodeDate(2010, 5, 1),
         restChanges},
        {"changed days on a one-day cycle",
         makeSchedule(EncodeDate(2024, 2, 29), {1}, {sevenModes[0], sevenModes[2]}), ticked({1, 2}),
         EncodeDate(2024, 3, 1),
         changes({{EncodeDate(2024, 3, 1), kNoMode},
                  {EncodeDate(2024, 3, 2), 2},
                  {EncodeDate(2024, 3, 3), 2}})},
    };
    for (const CalendarCase& c : cases)
        expectCalendarShowsEffectiveModes(c);
}

// libical writes no date after the year 3000, yet the date field goes to 9999.
TEST(CalendarExport, WritesValidDatesInEveryYearTheDateFieldAllows) {
    const rasprec sixteen = sixteenDaysSevenModes(EncodeDate(1, 1, 1));
    const TDateTime lastDay = EncodeDate(9999, 12, 31);
    const CalendarCase cases[] = {
        {"3001", workedExample2008(), ticked({1, 2}), EncodeDate(3001, 1, 1),
         changes({{EncodeDate(3001, 1, 1), 2}, {EncodeDate(3001, 1, 4), kNoMode}})},
        {"5000, a century year without 29 February", dayNightRestSchedule(), ticked({1, 3}),
         EncodeDate(5000, 2, 27),
         changes({{EncodeDate(5000, 3, 1), 3}, {EncodeDate(5000, 3, 2), 1}})},
        {"the last first date the field allows", sixteen, ticked({1, 2, 3, 4, 5, 6, 7}),
         EncodeDate(9999, 12, 15),
         changes({{EncodeDate(9999, 12, 20), kNoMode},
                  {lastDay - 1, 7},
                  // The last day of all: its event has no end date to name.
                  {lastDay, 1}})},
    };
    for (const CalendarCase& c : cases)
        expectCalendarShowsEffectiveModes(c);
}

TEST(CalendarExport, WritesTheEventsInTheirPlainForm) {
    // 1 January 2008 + 3k: the latest cycle start by 1 May 2010 is 29 April; 4 May is a day off
    // changed to a day shift.
    const QByteArray text = exportCalendar(request(QStringLiteral("Смена А"), workedExample2008(),
                                                   EncodeDate(2010, 5, 1), ticked({1, 2}),
                                                   changes({{EncodeDate(2010, 5, 4), 1}})));
    for (const char* line :
         {"BEGIN:VCALENDAR\r\n", "VERSION:2.0\r\n", "DTSTART;VALUE=DATE:20100502\r\n",
          "DTSTART;VALUE=DATE:20100503\r\n", "DTSTART;VALUE=DATE:20100501\r\n",
          "DTEND;VALUE=DATE:20100502\r\n", "RRULE:FREQ=DAILY;INTERVAL=3\r\n",
          "EXDATE;VALUE=DATE:20100504\r\n", "DTSTART;VALUE=DATE:20100504\r\n",
          "DTEND;VALUE=DATE:20100505\r\n", "SUMMARY:выходной\r\n", "COLOR:red\r\n",
          "COLOR:blue\r\n", "NAME:Смена А\r\n", "X-WR-CALNAME:Смена А\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    EXPECT_EQ(text.count("EXDATE"), 1);
    EXPECT_EQ(text.count("RRULE"), 3);
    const std::vector<ParsedEvent> events = parseEvents(text);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].color, QStringLiteral("red"));
    EXPECT_EQ(events[2].color, QStringLiteral("blue"));
    EXPECT_EQ(events[3].summary, QStringLiteral("в день"));
    EXPECT_EQ(events[3].color, QStringLiteral("red"));
}

// libical escapes only the backslash of an X-property, so that a calendar showed the name with
// a doubled backslash and cut at ';' or ','. Names stored before imports made control
// characters spaces come out with spaces too.
TEST(CalendarExport, WritesTheCalendarNameEscapedAsItsName) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Смена; А, Б \\ В"), QStringLiteral("Смена; А, Б \\ В")},
        {QStringLiteral("\\;,\\n"), QStringLiteral("\\;,\\n")},
        {QString(33, QChar(u'ж')) + QStringLiteral(";,\\ конец"),
         QString(33, QChar(u'ж')) + QStringLiteral(";,\\ конец")},
        {QStringLiteral("a\nb\tc\u0001d\u007f"), QStringLiteral("a b c d ")},
        {QStringLiteral(" "), QStringLiteral(" ")},
    };
    rasprec schedule = workedExample2008();
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name.toStdString());
        schedule.modes[0] = makeMode(toUtf8(name), 0);
        const QByteArray text = exportCalendar(request(name, schedule, EncodeDate(2010, 5, 1)));
        QString nameValue;
        QString calendarNameValue;
        for (const QString& line : contentLines(text)) {
            if (line.startsWith(QStringLiteral("NAME:")))
                nameValue = line.mid(5);
            if (line.startsWith(QStringLiteral("X-WR-CALNAME:")))
                calendarNameValue = line.mid(13);
        }
        EXPECT_EQ(calendarNameValue, nameValue);
        EXPECT_EQ(unescapedText(calendarNameValue), shown);
        const std::vector<TextEvent> events = strictEvents(text);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0].summary, shown);
    }
}

// A calendar that imports the file again replaces its events instead of doubling them.
TEST(CalendarExport, KeepsTheUidsOfTheSameScheduleAcrossExports) {
    const rasprec schedule = workedExample2008();
    CalendarExport first = request(QStringLiteral("Смена А"), schedule, EncodeDate(2010, 5, 1));
    CalendarExport later = first;
    later.firstDate = EncodeDate(2011, 9, 1);
    later.stamp = later.stamp.addDays(400);
    const QSet<QString> uids = uidsOf(exportCalendar(first));
    EXPECT_EQ(uids.size(), 3);
    EXPECT_EQ(uidsOf(exportCalendar(later)), uids);

    later.tickedModes = ticked({2});
    EXPECT_TRUE(uids.contains(uidsOf(exportCalendar(later))));

    // Changed days keep the repeating events' UIDs, and their own events keep theirs.
    first.changes = changes({{EncodeDate(2011, 10, 1), 1}, {EncodeDate(2011, 10, 2), 2}});
    later = first;
    later.firstDate = EncodeDate(2011, 9, 1);
    later.stamp = later.stamp.addDays(400);
    const QSet<QString> withChanges = uidsOf(exportCalendar(first));
    EXPECT_EQ(withChanges.size(), 5);
    EXPECT_TRUE(withChanges.contains(uids));
    EXPECT_EQ(uidsOf(exportCalendar(later)), withChanges);
    later.changes.set(EncodeDate(2011, 10, 2), 1);
    EXPECT_EQ(uidsOf(exportCalendar(later)), withChanges);

    CalendarExport other = first;
    other.scheduleName = QStringLiteral("Смена Б");
    EXPECT_FALSE(withChanges.intersects(uidsOf(exportCalendar(other))));
    other = first;
    other.schedule.cycle[2] = 1;
    EXPECT_FALSE(withChanges.intersects(uidsOf(exportCalendar(other))));
}

TEST(CalendarExport, NamesTheNearestCssColour) {
    const std::pair<TColor, const char*> cases[] = {
        {makeColor(255, 0, 0), "red"},       {makeColor(0, 0, 255), "blue"},
        {makeColor(0, 255, 0), "lime"},      {makeColor(0, 0, 0), "black"},
        {makeColor(255, 255, 255), "white"}, {makeColor(250, 6, 4), "red"},
        {makeColor(130, 2, 0), "maroon"},    {makeColor(255, 160, 3), "orange"},
        {makeColor(0, 126, 2), "green"},     {makeColor(254, 254, 236), "ivory"},
    };
    for (const auto& [color, name] : cases)
        EXPECT_EQ(nearestCssColorName(color), QString::fromLatin1(name)) << name;
}

// Every changed day's event reads as libical writes it alone, wherever its mode's other changed
// days stand: in the year 3000 and past, across a month's and a year's end, and on the last day,
// all-day or at a working time; a night shift on the last day gives none.
TEST(CalendarExport, WritesEachChangedDayAsItsOwnEvent) {
    const auto dateDigitsOf = [](TDateTime date) {
        const DateParts parts = DecodeDate(date);
        return QString::asprintf("%04d%02d%02d", parts.year, parts.month, parts.day).toLatin1();
    };
    const auto eventOf = [&](const QByteArray& calendar, TDateTime date) {
        const qsizetype uid = calendar.indexOf("-" + dateDigitsOf(date) + "@smenograd");
        if (uid < 0)
            return QByteArray();
        const qsizetype begin = calendar.lastIndexOf("BEGIN:VEVENT", uid);
        return calendar.mid(begin, calendar.indexOf("END:VEVENT", uid) - begin);
    };
    const TDateTime dates[] = {EncodeDate(2010, 5, 4),     EncodeDate(2010, 5, 31),
                               EncodeDate(2010, 12, 31),   EncodeDate(2999, 12, 31),
                               EncodeDate(3000, 3, 1) - 1, EncodeDate(9999, 12, 30),
                               EncodeDate(9999, 12, 31)};
    DayChanges all;
    for (const TDateTime date : dates)
        all.set(date, 1);
    for (const ScheduleHours& hours :
         {ScheduleHours{}, hoursOf({{1, kDayShift}}), hoursOf({{1, kNightShift}})}) {
        CalendarExport together = request(QStringLiteral("Смена А"), workedExample2008(),
                                          EncodeDate(2010, 5, 1), ticked({1, 2}), all);
        together.hours = hours;
        together.timeZone = QStringLiteral("Europe/Berlin");
        const QByteArray text = exportCalendar(together);
        for (const TDateTime date : dates) {
            SCOPED_TRACE(dateDigitsOf(date).toStdString());
            CalendarExport alone = together;
            alone.changes = changes({{date, 1}});
            const QByteArray expected = eventOf(exportCalendar(alone), date);
            const bool endsAfterTheLastDay = hours.timeOf(1) == kNightShift && date == dates[6];
            EXPECT_EQ(expected.isEmpty(), endsAfterTheLastDay);
            EXPECT_EQ(eventOf(text, date), expected);
        }
    }
}

// A mode with a working time is a timed event in the machine's zone, a night shift ending the next
// morning; the others stay all-day events. Expanded by libical through the file's own zone and by
// Qt's zone data, both show every day's shift at its time, in a zone that moves its clocks too.
TEST(CalendarExport, ShowsModesWithWorkingTimesAtTheirTimesInTheZone) {
    const rasprec duty = makeSchedule(EncodeDate(2025, 12, 30), {1, 2, 2, 2},
                                      {{"сутки", makeColor(200, 0, 0)}, {"отсыпной", 0}});
    const DayChanges aroundTheClockChanges = changes({
        {EncodeDate(2026, 3, 28), 2},  // a night in which Berlin's clocks go forward
        {EncodeDate(2026, 10, 24), 2}, // and back
        {EncodeDate(2026, 6, 1), 3},
        {EncodeDate(2026, 6, 3), kNoMode},
        {EncodeDate(2026, 6, 5), 1},
    });
    struct Case {
        const char* label;
        CalendarExport request;
    };
    const auto with = [](CalendarExport r, const ScheduleHours& hours, const char* zone) {
        r.hours = hours;
        r.timeZone = QString::fromLatin1(zone);
        return r;
    };
    const ScheduleHours dayAndNight = hoursOf({{1, kDayShift}, {2, kNightShift}});
    const TDateTime lastDay = EncodeDate(9999, 12, 31);
    const Case cases[] = {
        {"Berlin, with day changes across both clock changes",
         with(request(QStringLiteral("Смена"), dayNightRestSchedule(), EncodeDate(2026, 1, 1),
                      ticked({1, 2, 3}), aroundTheClockChanges),
              dayAndNight, "Europe/Berlin")},
        {"Moscow, a day and a night duty every fourth day",
         with(request(QStringLiteral("Сутки"), duty, EncodeDate(2026, 1, 1), ticked({1, 2})),
              hoursOf({{1, WorkingTime{8 * kHour, 8 * kHour, 0}}}), "Europe/Moscow")},
        {"New York, the night shift not ticked",
         with(request(QStringLiteral("Смена"), dayNightRestSchedule(), EncodeDate(2027, 3, 1),
                      ticked({1, 3}), aroundTheClockChanges),
              dayAndNight, "America/New_York")},
        {"after the year 3000, up to the last day",
         with(request(QStringLiteral("Смена"), dayNightRestSchedule(), lastDay - 40, ticked({1, 2}),
                      changes({{lastDay - 1, 1}, {lastDay, 2}})),
              dayAndNight, "Europe/Berlin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectCalendarShowsEffectiveModes(c.request);
        const QByteArray text = exportCalendar(c.request);
        EXPECT_EQ(text.count("BEGIN:VTIMEZONE"), 1);
        EXPECT_TRUE(
            text.contains("BEGIN:VTIMEZONE\r\nTZID:" + c.request.timeZone.toLatin1() + "\r\n"));
    }

    // The two nights in which the clocks move are an hour shorter and longer; every other shift
    // lasts its twelve hours.
    const CalendarExport& berlin = cases[0].request;
    const QByteArray text = exportCalendar(berlin);
    const qint64 springNight = secondsAt(berlin.timeZone, EncodeDate(2026, 3, 28), 20 * kHour);
    const qint64 autumnNight = secondsAt(berlin.timeZone, EncodeDate(2026, 10, 24), 20 * kHour);
    const qint64 from = secondsAt(QString(), EncodeDate(2026, 1, 1), 0);
    const qint64 to = secondsAt(QString(), EncodeDate(2027, 1, 1), 0);
    for (const TimedOccurrences& shown :
         {strictTimed(text, from, to), libicalTimed(text, from, to)}) {
        EXPECT_GT(shown.size(), 150u);
        for (const TimedOccurrence& shift : shown) {
            const qint64 hours = shift.start == springNight   ? 11
                                 : shift.start == autumnNight ? 13
                                                              : 12;
            EXPECT_EQ(shift.end - shift.start, hours * 3600) << shift.start;
        }
    }
}

TEST(CalendarExport, WritesTimedEventsInTheirPlainForm) {
    CalendarExport r = request(QStringLiteral("Смена А"), workedExample2008(),
                               EncodeDate(2010, 5, 1), ticked({1, 2}),
                               changes({{EncodeDate(2010, 5, 2), 2}, {EncodeDate(2010, 5, 4), 1}}));
    r.hours = hoursOf({{1, kNightShift}});
    r.timeZone = QStringLiteral("Europe/Moscow");
    const QByteArray text = exportCalendar(r);
    for (const char* line :
         {"BEGIN:VTIMEZONE\r\nTZID:Europe/Moscow\r\n",
          "DTSTART;TZID=Europe/Moscow:20100502T200000\r\n",
          "DTEND;TZID=Europe/Moscow:20100503T080000\r\n",
          "EXDATE;TZID=Europe/Moscow:20100502T200000\r\n",
          "DTSTART;TZID=Europe/Moscow:20100503T200000\r\n", "DTSTART;VALUE=DATE:20100501\r\n",
          "EXDATE;VALUE=DATE:20100504\r\n", "DTSTART;TZID=Europe/Moscow:20100504T200000\r\n",
          "DTEND;TZID=Europe/Moscow:20100505T080000\r\n", "DTSTART;VALUE=DATE:20100502\r\n",
          "DTEND;VALUE=DATE:20100503\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    EXPECT_LT(text.indexOf("END:VTIMEZONE"), text.indexOf("BEGIN:VEVENT"));
    // Only the zone's changes from the first date on: Moscow's last was in 2014.
    EXPECT_FALSE(text.contains("DTSTART:1919"));
    EXPECT_TRUE(text.contains("TZOFFSETTO:+0300"));

    // A zone libical does not know: times as they are, which a calendar shows in its own zone.
    r.timeZone = QStringLiteral("Nowhere/Atlantis");
    const QByteArray floating = exportCalendar(r);
    EXPECT_FALSE(floating.contains("TZID"));
    EXPECT_TRUE(floating.contains("\r\nDTSTART:20100502T200000\r\nDTEND:20100503T080000\r\n"));
    EXPECT_TRUE(floating.contains("\r\nEXDATE:20100502T200000\r\n"));
    expectCalendarShowsEffectiveModes(r);

    // A machine set to plain UTC: libical's UTC has no definition of its own, its Etc/UTC has.
    r.timeZone = QStringLiteral("UTC");
    const QByteArray utc = exportCalendar(r);
    EXPECT_TRUE(utc.contains("BEGIN:VTIMEZONE\r\nTZID:Etc/UTC\r\n"));
    EXPECT_TRUE(utc.contains("DTSTART;TZID=Etc/UTC:20100502T200000\r\n"));
    expectCalendarShowsEffectiveModes(r);
}

// Working times of modes that give no event, or none at all, leave the file as it was without
// them, whatever the zone.
TEST(CalendarExport, WithoutATickedTimedModeWritesTheSameBytes) {
    const CalendarExport plain =
        request(QStringLiteral("Смена А"), workedExample2008(), EncodeDate(2010, 5, 1), ticked({2}),
                changes({{EncodeDate(2010, 5, 4), 1}}));
    const QByteArray expected = exportCalendar(plain);
    CalendarExport zoned = plain;
    zoned.timeZone = QStringLiteral("Europe/Berlin");
    EXPECT_EQ(exportCalendar(zoned), expected);
    zoned.hours = hoursOf({{1, kDayShift}});
    zoned.hours.weekHours = 36;
    EXPECT_EQ(exportCalendar(zoned), expected) << "the timed mode is not ticked";
}

namespace {

DayChanges withAbsences(DayChanges changes, TDateTime first, TDateTime last, Absence absence) {
    for (TDateTime date = first; date <= last; ++date)
        changes.set(date, absence);
    return changes;
}

} // namespace

// A week of leave and the other absences beside changed days, on days of ticked modes, of
// untimed and timed ones, read back day by day: each absence shows on its days alone, the cycle's
// events and the changed days' leave them. Runs that begin before the first date, meet another
// absence or end on the last day of all are cut where they must be.
TEST(CalendarExport, ShowsEveryAbsenceOnItsDaysInsteadOfTheCycle) {
    const rasprec rest = dayNightRestSchedule();
    DayChanges changed = changes({{EncodeDate(2010, 5, 3), 1}, {EncodeDate(2010, 5, 20), kNoMode}});
    changed =
        withAbsences(changed, EncodeDate(2010, 5, 10), EncodeDate(2010, 5, 16), Absence::Leave);
    changed =
        withAbsences(changed, EncodeDate(2010, 5, 17), EncodeDate(2010, 5, 18), Absence::SickLeave);
    changed.set(EncodeDate(2010, 5, 19), Absence::Leave);
    changed.set(EncodeDate(2010, 5, 21), Absence::BusinessTrip);
    changed.set(EncodeDate(2010, 5, 23), Absence::DayOff);
    changed.set(EncodeDate(2010, 5, 24), Absence::Study);
    changed.set(EncodeDate(2011, 2, 28), Absence::Study);
    changed.set(EncodeDate(2011, 3, 1), Absence::Study);
    const TDateTime lastDay = EncodeDate(9999, 12, 31);
    const DayChanges atTheEnd = withAbsences({}, lastDay - 9, lastDay, Absence::Leave);
    const CalendarCase cases[] = {
        {"absences among changes", rest, ticked({1, 2}), EncodeDate(2010, 5, 1), changed},
        {"absences, no mode of theirs ticked", rest, ticked({3}), EncodeDate(2010, 5, 1), changed},
        {"leave begun before the first date", rest, ticked({1, 2, 3}), EncodeDate(2010, 5, 13),
         changed},
        {"leave to the last day", rest, ticked({1, 2, 3}), lastDay - 20, atTheEnd},
    };
    for (const CalendarCase& c : cases)
        expectCalendarShowsEffectiveModes(c);

    CalendarExport timed = request(cases[0]);
    timed.hours = hoursOf({{1, kDayShift}, {2, kNightShift}});
    // Without a move of the clocks, where libical and Qt differ on the length of a night shift.
    timed.timeZone = QStringLiteral("Asia/Tokyo");
    expectCalendarShowsEffectiveModes(timed);
}

// The week of leave is one all-day event to the day after its last, named and coloured as the
// absence, its UID that of its first date; its days are the cycle's exceptions, as changed days
// are.
TEST(CalendarExport, WritesARunOfLeaveAsOneEvent) {
    CalendarExport r = request(
        QStringLiteral("Смена А"), workedExample2008(), EncodeDate(2010, 5, 1), ticked({1, 2}),
        withAbsences({}, EncodeDate(2010, 5, 10), EncodeDate(2010, 5, 16), Absence::Leave));
    r.absenceColors[indexOf(Absence::Leave)] = makeColor(255, 160, 3);
    const QByteArray text = exportCalendar(r);
    std::vector<TextEvent> leave;
    for (const TextEvent& event : strictEvents(text))
        if (event.summary == QStringLiteral("отпуск"))
            leave.push_back(event);
    ASSERT_EQ(leave.size(), 1u) << text.toStdString();
    EXPECT_EQ(leave[0].start, EncodeDate(2010, 5, 10));
    EXPECT_EQ(leave[0].end, EncodeDate(2010, 5, 17));
    EXPECT_FALSE(leave[0].zone);
    EXPECT_EQ(leave[0].interval, 0);
    for (const char* line :
         {"DTSTART;VALUE=DATE:20100510\r\n", "DTEND;VALUE=DATE:20100517\r\n", "COLOR:orange\r\n",
          "EXDATE;VALUE=DATE:20100510\r\n", "EXDATE;VALUE=DATE:20100516\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    EXPECT_EQ(text.count("EXDATE"), 7);
    const std::vector<ParsedEvent> events = parseEvents(text);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().summary, QStringLiteral("отпуск"));
    EXPECT_EQ(events.back().color, QStringLiteral("orange"));

    // Exported again from another first date and day, the run keeps its UID.
    CalendarExport later = r;
    later.firstDate = EncodeDate(2010, 5, 5);
    later.stamp = later.stamp.addDays(3);
    EXPECT_EQ(uidsOf(exportCalendar(later)), uidsOf(text));
    EXPECT_EQ(parseEvents(text).back().uid, parseEvents(exportCalendar(later)).back().uid);
}
