#include "calendar_reading.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <memory>
#include <store/store_error.h>
#include <support/print_qstring.h>

namespace {

// Day 0 of Unix time in the store's day count.
constexpr TDateTime kUnixEpoch = 25569;
constexpr int kMaxLineOctets = 75;

using Calendar = std::unique_ptr<icalcomponent, void (*)(icalcomponent*)>;

Calendar parseCalendar(const QByteArray& text) {
    Calendar calendar(icalparser_parse_string(text.constData()), icalcomponent_free);
    EXPECT_NE(calendar, nullptr);
    if (calendar) {
        EXPECT_EQ(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);
    }
    return calendar;
}

template <typename Visit> void forEachEvent(const QByteArray& text, Visit visit) {
    const Calendar calendar = parseCalendar(text);
    if (!calendar)
        return;
    for (icalcomponent* event =
             icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT))
        visit(event);
}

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

struct Expansion {
    CalendarDays* days;
    QString summary;
    TDateTime from;
    TDateTime to;
};

void addOccurrence(icalcomponent*, icaltime_span* span, void* data) {
    const auto* expansion = static_cast<Expansion*>(data);
    const TDateTime date = kUnixEpoch + std::floor(static_cast<double>(span->start) / 86400);
    if (date >= expansion->from && date < expansion->to)
        (*expansion->days)[date] << expansion->summary;
}

TDateTime strictDate(const QString& line) {
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Z]+;VALUE=DATE:(\\d{4})(\\d{2})(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) {
        ADD_FAILURE() << "not a DATE value: " << line.toStdString();
        return 0;
    }
    try {
        return EncodeDate(match.captured(1).toInt(), match.captured(2).toInt(),
                          match.captured(3).toInt());
    } catch (const StoreError&) {
        ADD_FAILURE() << "no such day: " << line.toStdString();
        return 0;
    }
}

int strictInterval(const QString& line) {
    static const QRegularExpression pattern(
        QStringLiteral("^RRULE:FREQ=DAILY(;INTERVAL=(\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(line);
    EXPECT_TRUE(match.hasMatch()) << line.toStdString();
    return match.hasCaptured(2) ? match.captured(2).toInt() : 1;
}

void readEventLine(const QString& line, TextEvent& event) {
    if (line.startsWith(QStringLiteral("DTSTART")))
        event.start = strictDate(line);
    else if (line.startsWith(QStringLiteral("DTEND")))
        event.end = strictDate(line);
    else if (line.startsWith(QStringLiteral("EXDATE")))
        event.exceptions.insert(strictDate(line));
    else if (line.startsWith(QStringLiteral("RRULE")))
        event.interval = strictInterval(line);
    else if (line.startsWith(QStringLiteral("SUMMARY:")))
        event.summary = unescapedText(line.mid(8));
}

} // namespace

CalendarDays libicalDays(const QByteArray& text, TDateTime from, TDateTime to) {
    CalendarDays days;
    forEachEvent(text, [&](icalcomponent* event) {
        Expansion expansion{&days, QString::fromUtf8(icalcomponent_get_summary(event)), from, to};
        icalcomponent_foreach_recurrence(event, icalDate(from), icalDate(to), addOccurrence,
                                         &expansion);
    });
    return days;
}

std::vector<TDateTime> libicalStarts(const QByteArray& text) {
    std::vector<TDateTime> starts;
    forEachEvent(text, [&](icalcomponent* event) {
        const icaltimetype start = icalcomponent_get_dtstart(event);
        EXPECT_TRUE(start.is_date);
        starts.push_back(fromIcal(start));
    });
    return starts;
}

QStringList contentLines(const QByteArray& text) {
    EXPECT_TRUE(text.endsWith("\r\n"));
    EXPECT_EQ(QString::fromUtf8(text).toUtf8(), text) << "not UTF-8";
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    QStringList physical = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    physical.removeLast();
    QStringList lines;
    for (const QString& line : physical) {
        EXPECT_LE(line.toUtf8().size(), kMaxLineOctets) << line.toStdString();
        EXPECT_FALSE(line.contains(control)) << line.toStdString();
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
    std::optional<TextEvent> event;
    for (const QString& line : contentLines(text)) {
        if (line == QStringLiteral("BEGIN:VEVENT"))
            event.emplace();
        else if (line == QStringLiteral("END:VEVENT") && event) {
            EXPECT_EQ(event->end.value_or(event->start + 1), event->start + 1)
                << event->summary.toStdString();
            events.push_back(*event);
            event.reset();
        } else if (event)
            readEventLine(line, *event);
    }
    EXPECT_FALSE(event.has_value()) << "an event without its end";
    return events;
}

CalendarDays strictDays(const QByteArray& text, TDateTime from, TDateTime to) {
    CalendarDays days;
    for (const TextEvent& event : strictEvents(text)) {
        for (TDateTime date = event.start; date < to; date += event.interval) {
            if (date >= from && !event.exceptions.contains(date))
                days[date] << event.summary;
            if (event.interval == 0)
                break;
        }
    }
    return days;
}
