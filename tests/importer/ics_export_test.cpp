#include "import_fixture.h"

#include <QSet>
#include <QTimeZone>
#include <importer/ics_export.h>
#include <libical/ical.h>
#include <map>
#include <platform/qt_text.h>
#include <store/cycle.h>

namespace {

struct ParsedEvent {
    QString uid;
    QString summary;
    QString color;
    icaltimetype start;
    icaltimetype end;
    icalrecurrencetype rule;
};

TDateTime FromIcal(const icaltimetype& time) {
    return EncodeDate(time.year, time.month, time.day);
}

QString PropertyText(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(event, kind);
    return property ? QString::fromUtf8(icalproperty_get_value_as_string(property)) : QString();
}

std::vector<ParsedEvent> ParseEvents(const QByteArray& text) {
    std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> calendar(
        icalparser_parse_string(text.constData()), icalcomponent_free);
    EXPECT_NE(calendar, nullptr);
    std::vector<ParsedEvent> events;
    if (!calendar)
        return events;
    EXPECT_EQ(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);
    for (icalcomponent* event =
             icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        EXPECT_NE(rule, nullptr);
        events.push_back({QString::fromUtf8(icalcomponent_get_uid(event)),
                          QString::fromUtf8(icalcomponent_get_summary(event)),
                          PropertyText(event, ICAL_COLOR_PROPERTY),
                          icalcomponent_get_dtstart(event), icalcomponent_get_dtend(event),
                          rule ? icalproperty_get_rrule(rule) : icalrecurrencetype{}});
    }
    return events;
}

// The summaries of the events that fall on each day from `from` up to, not including, `to`.
std::map<long long, QStringList> ExpandDays(const std::vector<ParsedEvent>& events, TDateTime from,
                                            TDateTime to) {
    std::map<long long, QStringList> days;
    for (const ParsedEvent& event : events) {
        icalrecur_iterator* iterator = icalrecur_iterator_new(event.rule, event.start);
        for (icaltimetype time = icalrecur_iterator_next(iterator); !icaltime_is_null_time(time);
             time = icalrecur_iterator_next(iterator)) {
            const TDateTime date = FromIcal(time);
            if (date >= to)
                break;
            if (date >= from)
                days[static_cast<long long>(date)] << event.summary;
        }
        icalrecur_iterator_free(iterator);
    }
    return days;
}

CalendarExport Request(const QString& name, const rasprec& schedule, TDateTime firstDate,
                       std::bitset<kMaxModes> ticked = std::bitset<kMaxModes>().set()) {
    return {name, schedule, ticked, firstDate,
            QDateTime(QDate(2010, 5, 15), QTime(12, 0), QTimeZone::utc())};
}

QSet<QString> Uids(const QByteArray& text) {
    QSet<QString> uids;
    for (const ParsedEvent& event : ParseEvents(text))
        uids.insert(event.uid);
    return uids;
}

std::bitset<kMaxModes> Ticked(std::initializer_list<int> modes) {
    std::bitset<kMaxModes> ticked;
    for (int mode : modes)
        ticked.set(static_cast<std::size_t>(mode - 1));
    return ticked;
}

constexpr TDateTime kThreeYears = 3 * 365 + 1;

struct CalendarCase {
    const char* label;
    rasprec schedule;
    std::bitset<kMaxModes> ticked;
    TDateTime firstDate;
};

} // namespace

// Every event is an all-day event of one day that repeats every cycle length days without end,
// and over three years the calendar shows exactly the schedule's ticked modes, day by day.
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
    const CalendarCase cases[] = {
        {"worked example, chosen date after the start", workedExample2008(), Ticked({1, 2}),
         EncodeDate(2010, 5, 1)},
        {"days off left out", workedExample2008(), Ticked({1}), EncodeDate(2010, 5, 1)},
        {"16 days, 7 modes, starting years after the chosen date",
         makeSchedule(EncodeDate(2015, 3, 17), {1, 2, 3, 4, 5, 6, 1, 1, 2, 2, 3, 4, 5, 5, 6, 3},
                      sevenModes),
         Ticked({1, 3, 4, 6, 7}), EncodeDate(2010, 2, 1)},
        {"one-day cycle from its own start",
         makeSchedule(EncodeDate(2024, 2, 29), {1}, {sevenModes[0]}), Ticked({1}),
         EncodeDate(2024, 2, 29)},
        {"a century year without 29 February",
         makeSchedule(EncodeDate(2099, 12, 30), {2, 1, 1, 2, 1}, {sevenModes[0], sevenModes[4]}),
         Ticked({1, 2}), EncodeDate(2100, 2, 1)},
    };
    for (const CalendarCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<ParsedEvent> events = ParseEvents(
            ExportCalendar(Request(QStringLiteral("график"), c.schedule, c.firstDate, c.ticked)));
        for (const ParsedEvent& event : events) {
            EXPECT_TRUE(event.start.is_date);
            EXPECT_GE(FromIcal(event.start), c.firstDate);
            EXPECT_LT(FromIcal(event.start), c.firstDate + c.schedule.cyclelen);
            EXPECT_EQ(FromIcal(event.end), FromIcal(event.start) + 1);
            EXPECT_EQ(event.rule.freq, ICAL_DAILY_RECURRENCE);
            EXPECT_EQ(event.rule.interval, c.schedule.cyclelen);
            EXPECT_EQ(event.rule.count, 0);
            EXPECT_TRUE(icaltime_is_null_time(event.rule.until));
        }
        const std::map<long long, QStringList> days =
            ExpandDays(events, c.firstDate - 40, c.firstDate + kThreeYears);
        for (TDateTime date = c.firstDate - 40; date < c.firstDate + kThreeYears; ++date) {
            const int mode = ModeOf(c.schedule, date);
            QStringList expected;
            if (date >= c.firstDate && c.ticked.test(static_cast<std::size_t>(mode - 1)))
                expected << toQString(
                    c.schedule.modes[static_cast<std::size_t>(mode - 1)].name.text());
            const auto found = days.find(static_cast<long long>(date));
            const QStringList actual = found == days.end() ? QStringList() : found->second;
            ASSERT_EQ(actual, expected) << "day " << date;
        }
    }
}

TEST(CalendarExport, WritesTheEventsInTheirPlainForm) {
    const QByteArray text = ExportCalendar(
        Request(QStringLiteral("Смена А"), workedExample2008(), EncodeDate(2010, 5, 1)));
    // 1 January 2008 + 3k: the latest cycle start by 1 May 2010 is 29 April.
    for (const char* line :
         {"BEGIN:VCALENDAR\r\n", "VERSION:2.0\r\n", "DTSTART;VALUE=DATE:20100502\r\n",
          "DTSTART;VALUE=DATE:20100503\r\n", "DTSTART;VALUE=DATE:20100501\r\n",
          "RRULE:FREQ=DAILY;INTERVAL=3\r\n", "SUMMARY:выходной\r\n", "COLOR:red\r\n",
          "COLOR:blue\r\n", "X-WR-CALNAME:Смена А\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    const std::vector<ParsedEvent> events = ParseEvents(text);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].color, QStringLiteral("red"));
    EXPECT_EQ(events[2].color, QStringLiteral("blue"));
}

// A calendar that imports the file again replaces its events instead of doubling them.
TEST(CalendarExport, KeepsTheUidsOfTheSameScheduleAcrossExports) {
    const rasprec schedule = workedExample2008();
    CalendarExport first = Request(QStringLiteral("Смена А"), schedule, EncodeDate(2010, 5, 1));
    CalendarExport later = first;
    later.firstDate = EncodeDate(2011, 9, 1);
    later.stamp = later.stamp.addDays(400);
    const QSet<QString> uids = Uids(ExportCalendar(first));
    EXPECT_EQ(uids.size(), 3);
    EXPECT_EQ(Uids(ExportCalendar(later)), uids);

    later.tickedModes = Ticked({2});
    EXPECT_TRUE(uids.contains(Uids(ExportCalendar(later))));

    CalendarExport other = first;
    other.scheduleName = QStringLiteral("Смена Б");
    EXPECT_FALSE(uids.intersects(Uids(ExportCalendar(other))));
    other = first;
    other.schedule.cycle[2] = 1;
    EXPECT_FALSE(uids.intersects(Uids(ExportCalendar(other))));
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
        EXPECT_EQ(NearestCssColorName(color), QString::fromLatin1(name)) << name;
}
