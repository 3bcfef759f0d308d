#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <store/dates.h>
#include <vector>

// Two independent readings of an exported calendar: libical's, and a strict one of the tests' own
// that reads every year the dates may have.

// What a calendar shows: the summaries of the events that fall on each day.
using CalendarDays = std::map<TDateTime, QStringList>;

// The days from `from` up to, not including, `to`, as libical expands every event with its
// exceptions. libical expands no date after the year 3000.
CalendarDays libicalDays(const QByteArray& text, TDateTime from, TDateTime to);
// The first day of every event, as libical parses the file.
std::vector<TDateTime> libicalStarts(const QByteArray& text);

// One event as the strict reading finds it.
struct TextEvent {
    QString summary;
    TDateTime start = 0;
    std::optional<TDateTime> end;
    // 0: a single day.
    int interval = 0;
    std::set<TDateTime> exceptions;
};

// The logical lines, unfolded, after checking the physical ones: each at most 75 octets and
// ended by CRLF, UTF-8, no control character, continued by one space.
QStringList contentLines(const QByteArray& text);
// A TEXT value with its escapes undone; an unescaped ';' or ',' or an unknown escape fails.
QString unescapedText(const QString& value);
// Fails unless every date is a DATE value (YYYYMMDD) of a day that exists, every repetition
// FREQ=DAILY with an INTERVAL or without (1) and every event lasts one day.
std::vector<TextEvent> strictEvents(const QByteArray& text);
CalendarDays strictDays(const QByteArray& text, TDateTime from, TDateTime to);
