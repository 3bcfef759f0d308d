#include "ics_export.h"

#include <QColor>
#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <libical/ical.h>
#include <limits>
#include <memory>
#include <optional>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <store/cp1251.h>
#include <store/cycle.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kProductId = "-//Pelvarix//smenograd import//RU";
constexpr const char* kCalendarNameProperty = "X-WR-CALNAME";
constexpr const char* kStartProperty = "DTSTART";
constexpr const char* kEndProperty = "DTEND";
constexpr const char* kExceptionProperty = "EXDATE";
constexpr int kUidHashLength = 20;
// The longest content line, without its line break, that a calendar file may hold.
constexpr qsizetype kMaxLineOctets = 75;
constexpr TDateTime kLastDate = std::numeric_limits<TDateTime>::max();
// The last year whose dates libical writes.
constexpr int kLastLibicalYear = 3000;

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

struct PropertyFree {
    void operator()(icalproperty* property) const { icalproperty_free(property); }
};
using Property = std::unique_ptr<icalproperty, PropertyFree>;

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// A name stored before imports made control characters spaces would break its line.
std::string nameText(std::string_view name) {
    return controlsAsSpaces(name);
}

// Takes over a text that libical allocated.
QByteArray takeText(char* text) {
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

// Puts the number's last `width` decimal digits, with leading zeros, at `out`.
char* zeroPaddedDigits(char* out, unsigned number, int width) {
    for (int k = width - 1; k >= 0; --k, number /= 10)
        out[k] = static_cast<char>('0' + number % 10);
    return out + width;
}

// An iCalendar DATE value: YYYYMMDD. Written digit by digit: snprintf took a quarter of a large
// export's time (build/test/bin/export_bench).
QByteArray dateDigits(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    char digits[8];
    char* end = zeroPaddedDigits(digits, parts.year, 4);
    end = zeroPaddedDigits(end, parts.month, 2);
    zeroPaddedDigits(end, parts.day, 2);
    return QByteArray(digits, sizeof digits);
}

// libical writes no date after the year 3000 (it puts 00000000T000000 in its place), yet dates
// run to 9999: every date is written here, as an X-property under the date property's name.
icalproperty* newDateProperty(const char* name, TDateTime date) {
    icalproperty* property = icalproperty_new_x(dateDigits(date).constData());
    icalproperty_set_x_name(property, name);
    icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_DATE));
    return property;
}

// An iCalendar DATE-TIME value of a local time: YYYYMMDDTHHMM00.
QByteArray dateTimeDigits(TDateTime date, int minutes) {
    char digits[7] = {'T'};
    char* end = zeroPaddedDigits(digits + 1, static_cast<unsigned>(minutes / 60), 2);
    end = zeroPaddedDigits(end, static_cast<unsigned>(minutes % 60), 2);
    zeroPaddedDigits(end, 0, 2);
    return dateDigits(date) + QByteArray(digits, sizeof digits);
}

// A local time in the zone, written as dates are (libical writes no time after the year 3000);
// without a zone, a time that a calendar shows as it is.
icalproperty* newTimeProperty(const char* name, const std::string& zone, TDateTime date,
                              int minutes) {
    icalproperty* property = icalproperty_new_x(dateTimeDigits(date, minutes).constData());
    icalproperty_set_x_name(property, name);
    if (!zone.empty())
        icalproperty_add_parameter(property, icalparameter_new_tzid(zone.c_str()));
    return property;
}

icaltimetype icalUtc(const QDateTime& moment) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(moment.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

// Built from what the schedule means, not from its file's bytes, so that the same schedule
// passed to another store keeps its UIDs.
QString uidBaseOf(const QString& scheduleName, const rasprec& schedule) {
    QStringList parts{scheduleName, QString::number(schedule.startdate, 'f', 0)};
    for (int day = 0; day < schedule.cyclelen; ++day)
        parts << QString::number(schedule.cycle[static_cast<std::size_t>(day)]);
    for (int k = 0; k < schedule.modecount; ++k) {
        const rezhrec& mode = schedule.modes[static_cast<std::size_t>(k)];
        parts << toQString(mode.name.text()) << QString::number(mode.color);
    }
    const QByteArray digest =
        QCryptographicHash::hash(utf8(parts.join(QLatin1Char('\n'))), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex().left(kUidHashLength));
}

// The first date on or after firstDate that falls on the cycle day (1-based).
TDateTime firstDateOfCycleDay(const rasprec& schedule, int cycleDay, TDateTime firstDate) {
    const TDateTime date =
        AlignCycleStart(schedule.cyclelen, schedule.startdate, firstDate) + (cycleDay - 1);
    return date < firstDate ? date + schedule.cyclelen : date;
}

void addProperty(icalcomponent* component, icalproperty* property) {
    icalcomponent_add_property(component, property);
}

bool isTicked(const CalendarExport& request, int mode) {
    return mode != kNoMode && request.tickedModes.test(static_cast<std::size_t>(mode - 1));
}

// What every event of a mode says of it, worked out once per export: the nearest colour name
// costs a search of Qt's whole colour table, which per event was most of a large export's time.
struct ModeTexts {
    std::string summary;
    QByteArray colorName;
    std::optional<WorkingTime> time;

    // From the date of the event's start to that of its end: an all-day event ends on the next
    // day, as does a shift that crosses midnight.
    int endDays() const { return !time || time->end <= time->start ? 1 : 0; }
};
using ModeTextTable = std::array<ModeTexts, kMaxModes>;

ModeTextTable modeTextsOf(const rasprec& schedule, const ScheduleHours& hours) {
    ModeTextTable texts;
    for (int k = 0; k < schedule.modecount; ++k) {
        const rezhrec& mode = schedule.modes[static_cast<std::size_t>(k)];
        texts[static_cast<std::size_t>(k)] = {
            nameText(mode.name.text()), utf8(nearestCssColorName(mode.color)), hours.timeOf(k + 1)};
    }
    return texts;
}

// The zone's changes from the day before the first date on, so that the file holds no more of
// its history than the events need.
void truncateZone(icalcomponent* vtimezone, TDateTime firstDate) {
    const DateParts parts =
        DecodeDate(isValidStoredDate(firstDate - 1) ? firstDate - 1 : firstDate);
    icaltimetype start = icaltime_null_time();
    start.year = std::min(static_cast<int>(parts.year), kLastLibicalYear - 1);
    start.month = static_cast<int>(parts.month);
    start.day = static_cast<int>(parts.day);
    start.zone = icaltimezone_get_utc_timezone();
    icaltimezone_truncate_vtimezone(vtimezone, start, icaltime_null_time(), 0);
}

constexpr const char* kUtcZoneWithDefinition = "Etc/UTC";

struct ComponentZone {
    std::string tzid;
    Component vtimezone;
};

// The zone of the working times with its definition from the first date on; none when no
// ticked mode has a working time or libical does not know the zone.
ComponentZone zoneOf(const CalendarExport& request, const ModeTextTable& texts) {
    bool timed = false;
    for (int mode = 1; mode <= kMaxModes; ++mode)
        timed =
            timed || (texts[static_cast<std::size_t>(mode - 1)].time && isTicked(request, mode));
    icaltimezone* zone =
        timed ? icaltimezone_get_builtin_timezone(request.timeZone.toUtf8().constData()) : nullptr;
    if (!zone)
        return {};
    // libical's own UTC has neither a location nor a definition to write; its Etc/UTC has both.
    if (zone == icaltimezone_get_utc_timezone())
        zone = icaltimezone_get_builtin_timezone(kUtcZoneWithDefinition);
    // The location itself names the zone, as calendars know it, instead of libical's own prefix.
    const std::string location = icaltimezone_get_location(zone);
    Component vtimezone(icalcomponent_new_clone(icaltimezone_get_component(zone)));
    icalproperty_set_tzid(icalcomponent_get_first_property(vtimezone.get(), ICAL_TZID_PROPERTY),
                          location.c_str());
    truncateZone(vtimezone.get(), request.firstDate);
    return {location, std::move(vtimezone)};
}

// What the events of one export share.
struct EventSource {
    const CalendarExport& request;
    QString uidBase;
    ModeTextTable modeTexts;
    ComponentZone zone;

    const ModeTexts& textsOf(int mode) const {
        return modeTexts[static_cast<std::size_t>(mode - 1)];
    }
};

// An all-day event whose end would have no date, or a shift that would end after the last day.
bool endsAfterTheLastDay(const ModeTexts& texts, TDateTime date) {
    return !isValidStoredDate(date + texts.endDays());
}

// The event's start and end: its day, or the mode's working time on it.
void addEventTimes(icalcomponent* event, const EventSource& source, const ModeTexts& texts,
                   TDateTime date) {
    if (const std::optional<WorkingTime>& time = texts.time) {
        addProperty(event, newTimeProperty(kStartProperty, source.zone.tzid, date, time->start));
        addProperty(event, newTimeProperty(kEndProperty, source.zone.tzid, date + texts.endDays(),
                                           time->end));
        return;
    }
    addProperty(event, newDateProperty(kStartProperty, date));
    // Without an end an all-day event lasts its one day: the day after 31.12.9999 has no date.
    if (!endsAfterTheLastDay(texts, date))
        addProperty(event, newDateProperty(kEndProperty, date + 1));
}

// An event of one day in the mode's name and colour.
Component newEvent(const EventSource& source, const QString& uid, int mode, TDateTime date) {
    const CalendarExport& request = source.request;
    const ModeTexts& texts = source.textsOf(mode);
    Component event(icalcomponent_new_vevent());
    addProperty(event.get(), icalproperty_new_uid(utf8(uid).constData()));
    addProperty(event.get(), icalproperty_new_dtstamp(icalUtc(request.stamp)));
    addEventTimes(event.get(), source, texts, date);
    addProperty(event.get(), icalproperty_new_summary(texts.summary.c_str()));
    addProperty(event.get(), icalproperty_new_color(texts.colorName.constData()));
    return event;
}

// The event of each cycle day, repeating every cycle length days; none for a cycle day whose
// mode is not ticked.
std::vector<Component> newCycleDayEvents(const EventSource& source) {
    const CalendarExport& request = source.request;
    const rasprec& schedule = request.schedule;
    std::vector<Component> events(schedule.cyclelen);
    for (int cycleDay = 1; cycleDay <= schedule.cyclelen; ++cycleDay) {
        const int mode = schedule.cycle[static_cast<std::size_t>(cycleDay - 1)];
        const TDateTime date = firstDateOfCycleDay(schedule, cycleDay, request.firstDate);
        if (!isTicked(request, mode) || !isValidStoredDate(date) ||
            (source.textsOf(mode).time && endsAfterTheLastDay(source.textsOf(mode), date)))
            continue;
        Component event =
            newEvent(source, QStringLiteral("%1-%2@smenograd").arg(source.uidBase).arg(cycleDay),
                     mode, date);
        icalrecurrencetype rule;
        icalrecurrencetype_clear(&rule);
        rule.freq = ICAL_DAILY_RECURRENCE;
        rule.interval = static_cast<short>(schedule.cyclelen);
        addProperty(event.get(), icalproperty_new_rrule(rule));
        events[static_cast<std::size_t>(cycleDay - 1)] = std::move(event);
    }
    return events;
}

// A changed date leaves the repeating event of its cycle day, named as the event's start is.
void leaveOutChangedDates(const EventSource& source, const std::vector<Component>& repeating) {
    const CalendarExport& request = source.request;
    for (const DayChange& change : request.changes.between(request.firstDate, kLastDate)) {
        const auto cycleDay = static_cast<std::size_t>(cycleDayOf(request.schedule, change.date));
        const Component& event = repeating[cycleDay - 1];
        if (!event)
            continue;
        const std::optional<WorkingTime>& time =
            source.textsOf(request.schedule.cycle[cycleDay - 1]).time;
        addProperty(event.get(), time ? newTimeProperty(kExceptionProperty, source.zone.tzid,
                                                        change.date, time->start)
                                      : newDateProperty(kExceptionProperty, change.date));
    }
}

QString changedDayUid(const EventSource& source, TDateTime date) {
    return QStringLiteral("%1-%2@smenograd").arg(source.uidBase, dateDigits(date));
}

QByteArray eventText(const Component& event) {
    return takeText(icalcomponent_as_ical_string_r(event.get()));
}

// A changed day's event as libical writes it, and where its dates stand in that text: the events
// of one mode differ in nothing else, so the others are this text with their dates put in. A
// libical event per day made the export of the most changes take several times its goal
// (build/test/bin/export_bench).
class ChangedDayTemplate {
public:
    ChangedDayTemplate(const EventSource& source, int mode, TDateTime date)
        : text(eventText(newEvent(source, changedDayUid(source, date), mode, date))),
          endDays(source.textsOf(mode).endDays()) {
        const QByteArray digits = dateDigits(date);
        uidDate = text.indexOf("-" + digits + "@smenograd") + 1;
        startDate = valueOf(kStartProperty);
        endDate = valueOf(kEndProperty);
    }

    QByteArray eventOn(TDateTime date) const {
        QByteArray event = text;
        const QByteArray digits = dateDigits(date);
        event.replace(uidDate, digits.size(), digits);
        event.replace(startDate, digits.size(), digits);
        event.replace(endDate, digits.size(), dateDigits(date + endDays));
        return event;
    }

private:
    // Where the property's value, which starts with its date, stands in the text: after the
    // first colon of its line, as no parameter written here holds one.
    qsizetype valueOf(const QByteArray& property) const {
        return text.indexOf(':', text.indexOf("\r\n" + property)) + 1;
    }

    QByteArray text;
    int endDays;
    qsizetype uidDate = 0;
    qsizetype startDate = 0;
    qsizetype endDate = 0;
};

// An event of its own for each changed date in a ticked mode, its UID named after the date so
// that it too survives another export.
QByteArray changedDayEventLines(const EventSource& source) {
    const CalendarExport& request = source.request;
    std::array<std::optional<ChangedDayTemplate>, kMaxModes> templates;
    QByteArray text;
    for (const DayChange& change : request.changes.between(request.firstDate, kLastDate)) {
        if (!isTicked(request, change.mode))
            continue;
        // The last day of all has no end date, so its event is not of the template's form; a
        // shift that would end after it gives none.
        if (endsAfterTheLastDay(source.textsOf(change.mode), change.date)) {
            if (!source.textsOf(change.mode).time)
                text += eventText(
                    newEvent(source, changedDayUid(source, change.date), change.mode, change.date));
            continue;
        }
        std::optional<ChangedDayTemplate>& modeTemplate =
            templates[static_cast<std::size_t>(change.mode - 1)];
        if (!modeTemplate)
            modeTemplate.emplace(source, change.mode, change.date);
        text += modeTemplate->eventOn(change.date);
    }
    return text;
}

// Consecutive days of one absence.
struct AbsenceRun {
    Absence absence;
    TDateTime first;
    TDateTime last;
};

std::vector<AbsenceRun> absenceRunsFrom(const DayChanges& changes, TDateTime firstDate) {
    std::vector<AbsenceRun> runs;
    for (const DayChange& change : changes.between(firstDate, kLastDate)) {
        if (!change.absence)
            continue;
        if (!runs.empty() && runs.back().absence == *change.absence &&
            runs.back().last + 1 == change.date)
            runs.back().last = change.date;
        else
            runs.push_back({*change.absence, change.date, change.date});
    }
    return runs;
}

// An all-day event over the run, its UID named after its first date as a changed day's is.
Component newAbsenceEvent(const EventSource& source, const AbsenceRun& run,
                          const QByteArray& colorName) {
    Component event(icalcomponent_new_vevent());
    addProperty(event.get(),
                icalproperty_new_uid(utf8(changedDayUid(source, run.first)).constData()));
    addProperty(event.get(), icalproperty_new_dtstamp(icalUtc(source.request.stamp)));
    addProperty(event.get(), newDateProperty(kStartProperty, run.first));
    if (isValidStoredDate(run.last + 1)) {
        addProperty(event.get(), newDateProperty(kEndProperty, run.last + 1));
    } else {
        // The day after 31.12.9999 has no date: the run's length says where it ends.
        icaldurationtype length = icaldurationtype_null_duration();
        length.days = static_cast<unsigned>(run.last - run.first + 1);
        addProperty(event.get(), icalproperty_new_duration(length));
    }
    addProperty(event.get(),
                icalproperty_new_summary(std::string(kindOf(run.absence).name).c_str()));
    addProperty(event.get(), icalproperty_new_color(colorName.constData()));
    return event;
}

QByteArray absenceEventLines(const EventSource& source) {
    const std::vector<AbsenceRun> runs =
        absenceRunsFrom(source.request.changes, source.request.firstDate);
    std::array<QByteArray, kAbsenceCount> colorNames;
    QByteArray text;
    for (const AbsenceRun& run : runs) {
        QByteArray& colorName = colorNames[indexOf(run.absence)];
        if (colorName.isEmpty())
            colorName =
                utf8(nearestCssColorName(source.request.absenceColors[indexOf(run.absence)]));
        text += eventText(newAbsenceEvent(source, run, colorName));
    }
    return text;
}

QByteArray zoneLines(const ComponentZone& zone) {
    return zone.vtimezone ? takeText(icalcomponent_as_ical_string_r(zone.vtimezone.get()))
                          : QByteArray();
}

QByteArray eventLines(const std::vector<Component>& events) {
    QByteArray text;
    for (const Component& event : events)
        if (event)
            text += eventText(event);
    return text;
}

// Breaks a content line into lines of at most 75 octets, never inside a UTF-8 character.
QByteArray foldedLine(const QByteArray& line) {
    QByteArray folded;
    qsizetype lineLength = 0;
    for (qsizetype start = 0; start < line.size();) {
        qsizetype end = start + 1;
        while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            ++end;
        if (lineLength + (end - start) > kMaxLineOctets) {
            folded += "\r\n ";
            lineLength = 1;
        }
        folded += line.mid(start, end - start);
        lineLength += end - start;
        start = end;
    }
    return folded + "\r\n";
}

QByteArray propertyLines(icalproperty* property) {
    const Property owned(property);
    return takeText(icalproperty_as_ical_string_r(owned.get()));
}

// libical escapes only the backslash of an X-property's text, so that a calendar would show
// "\\" and split the name at ';' and ','; the name is written here with NAME's escaping.
QByteArray calendarNameLines(const std::string& name) {
    const Property nameProperty(icalproperty_new_name(name.c_str()));
    return foldedLine(QByteArray(kCalendarNameProperty) + ':' +
                      takeText(icalproperty_get_value_as_string_r(nameProperty.get())));
}

QByteArray calendarHead(const QString& scheduleName) {
    const std::string name = nameText(toUtf8(scheduleName));
    return "BEGIN:VCALENDAR\r\n" + propertyLines(icalproperty_new_version("2.0")) +
           propertyLines(icalproperty_new_prodid(kProductId)) +
           propertyLines(icalproperty_new_calscale("GREGORIAN")) +
           propertyLines(icalproperty_new_name(name.c_str())) + calendarNameLines(name);
}

// Squared distance with red and blue weighted by the mean red, as the eye weighs them.
long colorDistance(const QColor& a, const QColor& b) {
    const long meanRed = (a.red() + b.red()) / 2;
    const long red = a.red() - b.red();
    const long green = a.green() - b.green();
    const long blue = a.blue() - b.blue();
    return (512 + meanRed) * red * red + 1024 * green * green + (767 - meanRed) * blue * blue;
}

} // namespace

QString nearestCssColorName(TColor color) {
    const QColor target = toQColor(color);
    QString nearest;
    long nearestDistance = std::numeric_limits<long>::max();
    for (const QString& name : QColor::colorNames()) {
        const QColor candidate = QColor::fromString(name);
        if (candidate.alpha() != 255)
            continue;
        const long distance = colorDistance(target, candidate);
        if (distance < nearestDistance) {
            nearest = name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QByteArray exportCalendar(const CalendarExport& request) {
    ModeTextTable modeTexts = modeTextsOf(request.schedule, request.hours);
    ComponentZone zone = zoneOf(request, modeTexts);
    const EventSource source{request, uidBaseOf(request.scheduleName, request.schedule),
                             std::move(modeTexts), std::move(zone)};
    const std::vector<Component> repeating = newCycleDayEvents(source);
    leaveOutChangedDates(source, repeating);
    return calendarHead(request.scheduleName) + zoneLines(source.zone) + eventLines(repeating) +
           changedDayEventLines(source) + absenceEventLines(source) + "END:VCALENDAR\r\n";
}
