#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <store/dates.h>
#include <tuple>
#include <vector>

// Two independent readings of an exported calendar: libical's, and a strict one of the tests' own
// that reads every year the dates may have.

// What a calendar shows of its all-day events: the summaries of those that fall on each day.
using CalendarDays = std::map<TDateTime, QStringList>;

// One occurrence of a timed event: its summary, and its start and end in seconds of Unix time.
struct TimedOccurrence {
    QString summary;
    qint64 start = 0;
    qint64 end = 0;

    friend bool operator==(const TimedOccurrence&, const TimedOccurrence&) = default;
    friend bool operator<(const TimedOccurrence& a, const TimedOccurrence& b) {
        return std::tie(a.start, a.end, a.summary) < std::tie(b.start, b.end, b.summary);
    }
};
inline void PrintTo(const TimedOccurrence& occurrence, std::ostream* out) {
    *out << occurrence.summary.toStdString() << " from " << occurrence.start << " to "
         << occurrence.end;
}
// In the order of their starts.
using TimedOccurrences = std::vector<TimedOccurrence>;

// The days from `from` up to, not including, `to`, as libical expands every all-day event with
// its exceptions. libical expands no date after the year 3000.
CalendarDays libicalDays(const QByteArray& text, TDateTime from, TDateTime to);
// The occurrences of the timed events that start from `from` up to, not including, `to`, as
// libical expands them in the zones that the file defines.
TimedOccurrences libicalTimed(const QByteArray& text, qint64 from, qint64 to);
// The first day of every event, as libical parses the file.
std::vector<TDateTime> libicalStarts(const QByteArray& text);

// A local time of day, in minutes after midnight.
using LocalMinutes = int;

// One event as the strict reading finds it.
struct TextEvent {
    QString summary;
    // The dates of its start and end.
    TDateTime start = 0;
    std::optional<TDateTime> end;
    // A timed event's zone (empty: a time without a zone) and its times of day.
    std::optional<QString> zone;
    LocalMinutes startTime = 0;
    LocalMinutes endTime = 0;
    // 0: a single day.
    int interval = 0;
    std::set<TDateTime> exceptions;
};

// The logical lines, unfolded, after checking the physical ones: each at most 75 octets and
// ended by CRLF, UTF-8, no control character, continued by one space.
QStringList contentLines(const QByteArray& text);
// A TEXT value with its escapes undone; an unescaped ';' or ',' or an unknown escape fails.
QString unescapedText(const QString& value);
// Fails unless every date is a DATE value (YYYYMMDD) of a day that exists, or a local DATE-TIME
// (YYYYMMDDTHHMM00) in a zone that the file defines, every repetition FREQ=DAILY with an
// INTERVAL or without (1), every repeating all-day event lasts one day (one alone a day or more,
// to its DTEND or for its DURATION in days), every timed one at most a day, and the exceptions of
// a timed event fall at its start's time.
std::vector<TextEvent> strictEvents(const QByteArray& text);
CalendarDays strictDays(const QByteArray& text, TDateTime from, TDateTime to);
// The local times converted by Qt's own zone data (a time without a zone as UTC).
TimedOccurrences strictTimed(const QByteArray& text, qint64 from, qint64 to);
// The moment of a local time in the zone, by Qt's zone data.
qint64 secondsAt(const QString& zone, TDateTime date, LocalMinutes time);
