/*
 * Reads an exported calendar in two ways, so that the tests can compare the results. One way lets
 * libical parse the text and expand the recurrences; its callbacks collect days or timed spans
 * through a context pointer. The other unfolds the text into logical lines, turns them into events
 * by strict patterns and steps through the repetitions itself, using Qt for time zones. Broken
 * expectations are recorded as test failures while reading mostly goes on, so callers still get a
 * result. Both ways treat the range asked for as half-open.
 */
#include "calendar_reading.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <memory>
#include <store/store_error.h>
#include <support/print_qstring.h>

namespace {

// Day 0 of Unix time in the store's day count.
constexpr TDateTime kUnixEpoch = 25569;
// Counts bytes of UTF-8 without the line break, not characters: 33 Cyrillic letters already take
// 66.
constexpr int kMaxLineOctets = 75;

using Calendar = std::unique_ptr<icalcomponent, void (*)(icalcomponent*)>;

// Gives an empty pointer, besides a recorded failure, when libical cannot parse the text, so
// callers must test it before use.
Calendar parseCalendar(const QByteArray& text) {
    Calendar calendar(icalparser_parse_string(text.constData()), icalcomponent_free);
    EXPECT_NE(calendar, nullptr);
    if (calendar) {
        EXPECT_EQ(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);
    }
    return calendar;
}

// The calendar owns the events and is freed on return, so visit must not keep the pointers it is
// given.
template <typename Visit> void forEachEvent(const QByteArray& text, Visit visit) {
    const Calendar calendar = parseCalendar(text);
    if (!calendar)
        return;
    for (icalcomponent* event =
             icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT))
        visit(event);
}

// Filling in libical's null date keeps the value a pure date, without a time of day or a zone.
icaltimetype icalDate(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    icaltimetype time = icaltime_null_date();
    time.year = parts.year;
    time.month = parts.month;
    time.day = parts.day;
    return time;
}

TDateTime fromIcal(const icaltimetype& time) {
    return EncodeDate(time.year, time.month, time.day);
}

// Context for addOccurrence, which libical calls with an untyped pointer. It owns nothing: shown
// points to the caller's map, which must outlive the expansion.
struct Expansion {
    CalendarDays* shown;
    QString summary;
    TDateTime from;
    TDateTime to;
    int days; // that each occurrence lasts
};

void addOccurrence(icalcomponent*, icaltime_span* span, void* data) {
    const auto* expansion = static_cast<Expansion*>(data);
    // 1 May 2010 starts at second 1272672000, which is day 14730 of Unix time and day 40299 of the
    // store. Rounding down, not towards zero, keeps moments before 1970 on their own day.
    const TDateTime first = kUnixEpoch + std::floor(static_cast<double>(span->start) / 86400);
    // The range is applied to single days, not to the occurrence, so one that begins before it
    // still shows its later days.
    for (TDateTime date = first; date < first + expansion->days; ++date)
        if (date >= expansion->from && date < expansion->to)
            (*expansion->shown)[date] << expansion->summary;
}

struct TimedExpansion {
    TimedOccurrences* occurrences;
    QString summary;
    qint64 from;
    qint64 to;
};

// Only the start decides whether an occurrence counts; its end may lie past the range.
void addTimedOccurrence(icalcomponent*, icaltime_span* span, void* data) {
    const auto* expansion = static_cast<TimedExpansion*>(data);
    if (span->start >= expansion->from && span->start < expansion->to)
        expansion->occurrences->push_back({expansion->summary, span->start, span->end});
}

// A date, or a local time with its zone (empty: none).
struct StrictTime {
    TDateTime date = 0;
    std::optional<QString> zone;
    LocalMinutes time = 0;
};

StrictTime strictTime(const QString& line) {
    // Groups 3 to 5 hold the date, 6 and 7 the hour and minute; the seconds must be 00.
    // "DTSTART;TZID=Europe/Moscow:20100502T200000" gives that zone, 2 May 2010 and 20 * 60 + 0 =
    // 1200 minutes.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Z]+(?:;VALUE=(DATE)|;TZID=([^;:]+))?:(\\d{4})(\\d{2})(\\d{2})"
                       "(?:T(\\d{2})(\\d{2})00)?$"));
    const QRegularExpressionMatch match = pattern.match(line);
    const bool isDate = match.hasCaptured(1);
    const bool hasTime = match.hasCaptured(6);
    // Equal flags mean a contradiction: VALUE=DATE followed by a time, or a bare date that does
    // not declare itself a DATE.
    if (!match.hasMatch() || isDate == hasTime) {
        ADD_FAILURE() << "neither a DATE value nor a local DATE-TIME: " << line.toStdString();
        return {};
    }
    StrictTime read;
    if (hasTime) {
        // Without a TZID the captured text is empty, yet the optional is set. That is how a time
        // without a zone stays distinct from an all-day date.
        read.zone = match.captured(2);
        read.time = match.captured(6).toInt() * 60 + match.captured(7).toInt();
        EXPECT_LT(read.time, 24 * 60) << line.toStdString();
    }
    // A StoreError is turned into a test failure here, so the remaining lines are still read; the
    // date stays 0.
    try {
        read.date = EncodeDate(match.captured(3).toInt(), match.captured(4).toInt(),
                               match.captured(5).toInt());
    } catch (const StoreError&) {
        ADD_FAILURE() << "no such day: " << line.toStdString();
    }
    return read;
}

// A repeating all-day event lasts its day, one alone at least a day; a timed one ends after its
// start, within a day.
void expectSoundLength(const TextEvent& event) {
    if (!event.zone) {
        if (event.interval == 0)
            EXPECT_GT(event.end.value_or(event.start + 1), event.start)
                << event.summary.toStdString();
        else
            EXPECT_EQ(event.end.value_or(event.start + 1), event.start + 1)
                << event.summary.toStdString();
        return;
    }
    // ASSERT leaves the function on failure, so the end is dereferenced below only if there is
    // one.
    ASSERT_TRUE(event.end) << event.summary.toStdString();
    const bool sameDay = *event.end == event.start && event.endTime > event.startTime;
    // Equal times belong here: 8:00 to 8:00 on the next day is a full 24 hours. A shift from 20:00
    // (1200) to 8:00 (480) passes here too.
    const bool nextDay = *event.end == event.start + 1 && event.endTime <= event.startTime;
    EXPECT_TRUE(sameDay || nextDay) << event.summary.toStdString();
}

int strictInterval(const QString& line) {
    static const QRegularExpression pattern(
        QStringLiteral("^RRULE:FREQ=DAILY(;INTERVAL=(\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(line);
    EXPECT_TRUE(match.hasMatch()) << line.toStdString();
    // No INTERVAL means every day. A line that does not match also gives 1, after its failure is
    // recorded.
    return match.hasCaptured(2) ? match.captured(2).toInt() : 1;
}

// A length in whole days, given after the start: the days of an all-day event.
int strictLengthInDays(const QString& line) {
    static const QRegularExpression pattern(QStringLiteral("^DURATION:P(\\d+)D$"));
    const QRegularExpressionMatch match = pattern.match(line);
    EXPECT_TRUE(match.hasMatch()) << line.toStdString();
    // After a mismatch the capture is empty and the length 0.
    return match.captured(1).toInt();
}

// Compares with the event's start, so DTSTART must have been read before. Once zone and time
// agree, the date alone identifies the repetition left out.
void readException(const QString& line, TextEvent& event) {
    const StrictTime exception = strictTime(line);
    EXPECT_EQ(exception.zone, event.zone) << line.toStdString();
    EXPECT_EQ(exception.time, event.startTime) << line.toStdString();
    event.exceptions.insert(exception.date);
}

// Depends on the order of lines: DTEND and EXDATE are checked against the zone from DTSTART, and
// DURATION is added to its date. Properties not named here are ignored.
void readEventLine(const QString& line, TextEvent& event) {
    if (line.startsWith(QStringLiteral("DTSTART"))) {
        const StrictTime start = strictTime(line);
        event.start = start.date;
        event.zone = start.zone;
        event.startTime = start.time;
    } else if (line.startsWith(QStringLiteral("DTEND"))) {
        const StrictTime end = strictTime(line);
        EXPECT_EQ(end.zone, event.zone) << line.toStdString();
        event.end = end.date;
        event.endTime = end.time;
    } else if (line.startsWith(QStringLiteral("EXDATE")))
        readException(line, event);
    else if (line.startsWith(QStringLiteral("RRULE")))
        event.interval = strictInterval(line);
    else if (line.startsWith(QStringLiteral("DURATION")))
        event.end = event.start + strictLengthInDays(line);
    else if (line.startsWith(QStringLiteral("SUMMARY:")))
        event.summary = unescapedText(line.mid(8));
}

} // namespace

CalendarDays libicalDays(const QByteArray& text, TDateTime from, TDateTime to) {
    CalendarDays days;
    forEachEvent(text, [&](icalcomponent* event) {
        if (!icalcomponent_get_dtstart(event).is_date)
            return;
        // libical's span of an all-day event runs to the end of its DTEND's day, one too many.
        const icaltimetype start = icalcomponent_get_dtstart(event);
        const icaltimetype end = icalcomponent_get_dtend(event);
        // The end is exclusive: from 10 May to 17 May is seven days. Without an end the event
        // lasts one day.
        const int length =
            icaltime_is_null_time(end) ? 1 : static_cast<int>(fromIcal(end) - fromIcal(start));
        Expansion expansion{&days, QString::fromUtf8(icalcomponent_get_summary(event)), from, to,
                            length};
        // The callbacks run before this call returns, so the context may live on the stack.
        // addOccurrence cuts the days to the exact range.
        icalcomponent_foreach_recurrence(event, icalDate(from), icalDate(to), addOccurrence,
                                         &expansion);
    });
    return days;
}

TimedOccurrences libicalTimed(const QByteArray& text, qint64 from, qint64 to) {
    constexpr qint64 kDay = 86400;
    TimedOccurrences occurrences;
    icaltimezone* utc = icaltimezone_get_utc_timezone();
    forEachEvent(text, [&](icalcomponent* event) {
        if (icalcomponent_get_dtstart(event).is_date)
            return;
        TimedExpansion expansion{&occurrences, QString::fromUtf8(icalcomponent_get_summary(event)),
                                 from, to};
        // libical gets a window a day wider on both sides, and addTimedOccurrence applies the
        // exact seconds, so libical's own treatment of the bounds does not decide what is kept.
        icalcomponent_foreach_recurrence(
            event, icaltime_from_timet_with_zone(static_cast<time_t>(from - kDay), 0, utc),
            icaltime_from_timet_with_zone(static_cast<time_t>(to + kDay), 0, utc),
            addTimedOccurrence, &expansion);
    });
    // Occurrences arrive event by event; sorting makes the list comparable with one gathered in
    // another order.
    std::sort(occurrences.begin(), occurrences.end());
    return occurrences;
}

// Keeps the order of the file and expands nothing. A timed event gives its local date.
std::vector<TDateTime> libicalStarts(const QByteArray& text) {
    std::vector<TDateTime> starts;
    forEachEvent(text, [&](icalcomponent* event) {
        starts.push_back(fromIcal(icalcomponent_get_dtstart(event)));
    });
    return starts;
}

QStringList contentLines(const QByteArray& text) {
    EXPECT_TRUE(text.endsWith("\r\n"));
    // Invalid bytes decode to replacement characters and would not encode back to the same text. A
    // fold in the middle of a multi-byte character is caught this way too.
    EXPECT_EQ(QString::fromUtf8(text).toUtf8(), text) << "not UTF-8";
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    QStringList physical = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    // The final CRLF leaves an empty piece after it, which is no line.
    physical.removeLast();
    QStringList lines;
    for (const QString& line : physical) {
        EXPECT_LE(line.toUtf8().size(), kMaxLineOctets) << line.toStdString();
        // Splitting took out the CRLF pairs, so a lone CR or LF is still in the line and fails
        // here.
        EXPECT_FALSE(line.contains(control)) << line.toStdString();
        // Just one space is removed; a second one belongs to the value.
        if (line.startsWith(QLatin1Char(' ')) && !lines.isEmpty())
            lines.last() += line.mid(1);
        else
            lines << line;
    }
    return lines;
}

QString unescapedText(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        EXPECT_TRUE(c != QLatin1Char(';') && c != QLatin1Char(','))
            << "unescaped in " << value.toStdString();
        if (c != QLatin1Char('\\')) {
            text += c;
            continue;
        }
        // Stepping over the escaped character keeps it from being checked as a bare one: an
        // escaped backslash followed by n gives a backslash and n, not a line break. A backslash
        // at the very end gives a null character, which fails as an unknown escape.
        const QChar escaped = ++i < value.size() ? value[i] : QChar();
        if (escaped == QLatin1Char('n') || escaped == QLatin1Char('N'))
            text += QLatin1Char('\n');
        else if (QStringLiteral("\\;,").contains(escaped))
            text += escaped;
        else
            ADD_FAILURE() << "unknown escape in " << value.toStdString();
    }
    return text;
}

std::vector<TextEvent> strictEvents(const QByteArray& text) {
    std::vector<TextEvent> events;
    // Set only between an event's BEGIN and END, so the DTSTART and RRULE lines of a time zone
    // definition reach no event.
    std::optional<TextEvent> event;
    std::set<QString> definedZones;
    bool inZone = false;
    for (const QString& line : contentLines(text)) {
        if (line == QStringLiteral("BEGIN:VEVENT"))
            event.emplace();
        else if (line == QStringLiteral("END:VEVENT") && event) {
            expectSoundLength(*event);
            // Zones are collected during the same pass, so a definition must stand before the
            // events that use it.
            if (event->zone && !event->zone->isEmpty()) {
                EXPECT_TRUE(definedZones.contains(*event->zone)) << event->zone->toStdString();
            }
            events.push_back(*event);
            event.reset();
        } else if (event)
            readEventLine(line, *event);
        else if (line == QStringLiteral("BEGIN:VTIMEZONE") ||
                 line == QStringLiteral("END:VTIMEZONE"))
            inZone = line.startsWith(QStringLiteral("BEGIN"));
        else if (inZone && line.startsWith(QStringLiteral("TZID:")))
            definedZones.insert(line.mid(5));
    }
    EXPECT_FALSE(event.has_value()) << "an event without its end";
    return events;
}

CalendarDays strictDays(const QByteArray& text, TDateTime from, TDateTime to) {
    CalendarDays days;
    for (const TextEvent& event : strictEvents(text)) {
        if (event.zone)
            continue;
        // A single event may span several days, which are listed one by one.
        if (event.interval == 0) {
            for (TDateTime date = event.start; date < event.end.value_or(event.start + 1); ++date)
                if (date >= from && date < to)
                    days[date] << event.summary;
            continue;
        }
        // Steps from the event's own start, not from the range's, to stay in the cycle: from 2 May
        // with interval 3 come 5 May and 8 May. The interval is not 0 here, so the date moves on.
        for (TDateTime date = event.start; date < to; date += event.interval)
            if (date >= from && !event.exceptions.contains(date))
                days[date] << event.summary;
    }
    return days;
}

qint64 secondsAt(const QString& zone, TDateTime date, LocalMinutes time) {
    const DateParts parts = DecodeDate(date);
    const QDate day(static_cast<int>(parts.year), static_cast<int>(parts.month),
                    static_cast<int>(parts.day));
    const QTimeZone qtZone = zone.isEmpty() ? QTimeZone::utc() : QTimeZone(zone.toUtf8());
    EXPECT_TRUE(qtZone.isValid()) << zone.toStdString();
    // 1200 minutes become 20:00; on 1 May 2010 without a zone that is 1272672000 + 72000 =
    // 1272744000.
    return QDateTime(day, QTime(time / 60, time % 60), qtZone).toSecsSinceEpoch();
}

TimedOccurrences strictTimed(const QByteArray& text, qint64 from, qint64 to) {
    TimedOccurrences occurrences;
    for (const TextEvent& event : strictEvents(text)) {
        if (!event.zone)
            continue;
        // 0 for a shift within its day, 1 for one that ends on the next.
        const TDateTime endDays = event.end.value_or(event.start) - event.start;
        for (TDateTime date = event.start;; date += event.interval) {
            // Start and end are converted anew for each date instead of adding a fixed length, so
            // a night from 20:00 to 8:00 lasts 11 hours when the clocks go forward.
            const qint64 start = secondsAt(*event.zone, date, event.startTime);
            if (start >= to)
                break;
            if (start >= from && !event.exceptions.contains(date))
                occurrences.push_back(
                    {event.summary, start, secondsAt(*event.zone, date + endDays, event.endTime)});
            // With interval 0 the date would never advance, so a single event ends after one pass.
            if (event.interval == 0)
                break;
        }
    }
    std::sort(occurrences.begin(), occurrences.end());
    return occurrences;
}
