#include "ics_export.h"

#include <QColor>
#include <QCryptographicHash>
#include <QStringList>
#include <libical/ical.h>
#include <limits>
#include <memory>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <store/cycle.h>

namespace {

constexpr const char* kProductId = "-//Pelvarix//smenograd import//RU";
constexpr const char* kCalendarNameProperty = "X-WR-CALNAME";
constexpr int kUidHashLength = 20;

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

icaltimetype IcalDate(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    icaltimetype time = icaltime_null_date();
    time.year = parts.year;
    time.month = parts.month;
    time.day = parts.day;
    return time;
}

icaltimetype IcalUtc(const QDateTime& moment) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(moment.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

// Built from what the schedule means, not from its file's bytes, so that the same schedule
// passed to another store keeps its UIDs.
QString UidBase(const QString& scheduleName, const rasprec& schedule) {
    QStringList parts{scheduleName, QString::number(schedule.startdate, 'f', 0)};
    for (int day = 0; day < schedule.cyclelen; ++day)
        parts << QString::number(schedule.cycle[static_cast<std::size_t>(day)]);
    for (int k = 0; k < schedule.modecount; ++k) {
        const rezhrec& mode = schedule.modes[static_cast<std::size_t>(k)];
        parts << toQString(mode.name.text()) << QString::number(mode.color);
    }
    const QByteArray digest =
        QCryptographicHash::hash(Utf8(parts.join(QLatin1Char('\n'))), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex().left(kUidHashLength));
}

// The first date on or after firstDate that falls on the cycle day (1-based).
TDateTime FirstDateOfCycleDay(const rasprec& schedule, int cycleDay, TDateTime firstDate) {
    const TDateTime date =
        AlignCycleStart(schedule.cyclelen, schedule.startdate, firstDate) + (cycleDay - 1);
    return date < firstDate ? date + schedule.cyclelen : date;
}

void AddProperty(icalcomponent* component, icalproperty* property) {
    icalcomponent_add_property(component, property);
}

icalcomponent* NewEvent(const CalendarExport& request, const QString& uidBase, int cycleDay,
                        TDateTime date) {
    const rasprec& schedule = request.schedule;
    const int mode = schedule.cycle[static_cast<std::size_t>(cycleDay - 1)];
    const rezhrec& record = schedule.modes[static_cast<std::size_t>(mode - 1)];
    icalcomponent* event = icalcomponent_new_vevent();
    const QString uid = QStringLiteral("%1-%2@smenograd").arg(uidBase).arg(cycleDay);
    AddProperty(event, icalproperty_new_uid(Utf8(uid).constData()));
    AddProperty(event, icalproperty_new_dtstamp(IcalUtc(request.stamp)));
    AddProperty(event, icalproperty_new_dtstart(IcalDate(date)));
    AddProperty(event, icalproperty_new_dtend(IcalDate(date + 1)));
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.freq = ICAL_DAILY_RECURRENCE;
    rule.interval = static_cast<short>(schedule.cyclelen);
    AddProperty(event, icalproperty_new_rrule(rule));
    AddProperty(event, icalproperty_new_summary(record.name.text().c_str()));
    AddProperty(event, icalproperty_new_color(Utf8(NearestCssColorName(record.color)).constData()));
    return event;
}

Component NewCalendar(const QString& name) {
    Component calendar(icalcomponent_new_vcalendar());
    AddProperty(calendar.get(), icalproperty_new_version("2.0"));
    AddProperty(calendar.get(), icalproperty_new_prodid(kProductId));
    AddProperty(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    AddProperty(calendar.get(), icalproperty_new_name(Utf8(name).constData()));
    icalproperty* calendarName = icalproperty_new_x(Utf8(name).constData());
    icalproperty_set_x_name(calendarName, kCalendarNameProperty);
    AddProperty(calendar.get(), calendarName);
    return calendar;
}

// Squared distance with red and blue weighted by the mean red, as the eye weighs them.
long ColorDistance(const QColor& a, const QColor& b) {
    const long meanRed = (a.red() + b.red()) / 2;
    const long red = a.red() - b.red();
    const long green = a.green() - b.green();
    const long blue = a.blue() - b.blue();
    return (512 + meanRed) * red * red + 1024 * green * green + (767 - meanRed) * blue * blue;
}

} // namespace

QString NearestCssColorName(TColor color) {
    const QColor target = ToQColor(color);
    QString nearest;
    long nearestDistance = std::numeric_limits<long>::max();
    for (const QString& name : QColor::colorNames()) {
        const QColor candidate = QColor::fromString(name);
        if (candidate.alpha() != 255)
            continue;
        const long distance = ColorDistance(target, candidate);
        if (distance < nearestDistance) {
            nearest = name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QByteArray ExportCalendar(const CalendarExport& request) {
    const rasprec& schedule = request.schedule;
    Component calendar = NewCalendar(request.scheduleName);
    const QString uidBase = UidBase(request.scheduleName, schedule);
    for (int cycleDay = 1; cycleDay <= schedule.cyclelen; ++cycleDay) {
        const int mode = schedule.cycle[static_cast<std::size_t>(cycleDay - 1)];
        if (!request.tickedModes.test(static_cast<std::size_t>(mode - 1)))
            continue;
        const TDateTime date = FirstDateOfCycleDay(schedule, cycleDay, request.firstDate);
        if (!isValidStoredDate(date + 1))
            continue;
        icalcomponent_add_component(calendar.get(), NewEvent(request, uidBase, cycleDay, date));
    }
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}
