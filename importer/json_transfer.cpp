/*
 * Converts a schedule to and from the JSON of a transfer file. Reading is strict: readSchedule
 * takes the version first, since it settles which keys must be there, then the modes before the
 * cycle, changes and hours, whose mode numbers are checked against the mode count. The first bad
 * field throws a FieldFault, which readTransferJson turns into an error text. Writing picks the
 * version by what the schedule holds. sameTransferContents compares two schedules by their written
 * text, so whatever the writer leaves out does not count as a difference.
 */
#include "json_transfer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <platform/qt_text.h>
#include <store/colors.h>
#include <store/cp1251.h>
#include <store/store_error.h>
#include <utility>
#include <vector>

namespace {

// Reader and writer share these keys, so changing one changes the file format: files already
// written would be refused for a missing field.
const QString kVersionKey = QStringLiteral("version");
const QString kNameKey = QStringLiteral("name");
const QString kStartKey = QStringLiteral("startdate");
const QString kCycleKey = QStringLiteral("cycle");
const QString kModesKey = QStringLiteral("modes");
const QString kColorKey = QStringLiteral("color");
const QString kChangesKey = QStringLiteral("changes");
const QString kDateKey = QStringLiteral("date");
const QString kModeKey = QStringLiteral("mode");
const QString kHoursKey = QStringLiteral("hours");
const QString kCalendarKey = QStringLiteral("calendar");
const QString kWeekKey = QStringLiteral("week");
const QString kPeriodKey = QStringLiteral("period");
const QString kTimesKey = QStringLiteral("times");
const QString kStartTimeKey = QStringLiteral("start");
const QString kEndTimeKey = QStringLiteral("end");
const QString kBreakKey = QStringLiteral("break");
const QString kAbsenceKey = QStringLiteral("absence");

// The versions before day changes, before hours and before absences, still read and still
// written for a schedule without them.
constexpr int kVersionWithoutChanges = 1;
// Despite what it lacks, this is the first version that carries the changes list.
constexpr int kVersionWithoutHours = 2;
// The first version with the hours object. Its changes may hold mode numbers but no absences.
constexpr int kVersionWithoutAbsences = 3;
// A break shorter than the longest shift, a day.
constexpr int kLongestBreak = 24 * 60 - 1;

const QString kNotJson =
    QStringLiteral("Файл не является файлом расписания: ошибка разбора JSON в позиции %1.");
const QString kNotObject =
    QStringLiteral("Файл не является файлом расписания: в нём нет объекта JSON.");
// Takes a field path such as modes[2].color and one of the reasons below, which have no full stop
// of their own because this pattern adds it.
const QString kFieldFault = QStringLiteral("Ошибка в поле «%1»: %2.");
const QString kMissingField = QStringLiteral("нет такого поля");
const QString kExtraField = QStringLiteral("лишнее поле, такого в файле расписания нет");
const QString kWrongVersion = QStringLiteral("версия формата должна быть от %1 до %2");
const QString kNotText = QStringLiteral("ожидается текст");
const QString kBadDate =
    QStringLiteral("ожидается существующая дата вида ГГГГ-ММ-ДД с 0001-01-01 по 9999-12-31");
const QString kBadCycle = QStringLiteral("ожидается список от 1 до %1 номеров режимов");
const QString kBadModeNumber = QStringLiteral("номер режима должен быть целым числом от 1 до %1");
const QString kBadModes = QStringLiteral("ожидается список от 1 до %1 режимов");
const QString kNotModeObject = QStringLiteral("ожидается объект с полями «name» и «color»");
const QString kBadColor = QStringLiteral("цвет должен быть записан как #rrggbb");
const QString kBadChanges = QStringLiteral("ожидается список не более чем из %1 изменённых дней");
const QString kNotChangeObject = QStringLiteral("ожидается объект с полями «date» и «mode»");
const QString kNotChangeOrAbsenceObject =
    QStringLiteral("ожидается объект с полями «date» и «mode» или «date» и «absence»");
const QString kModeBesideAbsence = QStringLiteral("у дня с отсутствием не бывает номера режима");
const QString kUnknownAbsence = QStringLiteral("неизвестный вид отсутствия «%1»: ожидается %2");
const QString kBadChangeMode =
    QStringLiteral("номер режима должен быть целым числом от 0 (без режима) до %1");
const QString kRepeatedDate = QStringLiteral("дата %1 уже изменена в «%2»");
const QString kNotHoursObject =
    QStringLiteral("ожидается объект с полями «calendar», «week», «period» и «times»");
const QString kBadCountry = QStringLiteral("ожидается ru, by, kz или none");
const QString kBadWeek = QStringLiteral("рабочая неделя должна быть 40, 36 или 24 часа");
const QString kBadPeriod = QStringLiteral("ожидается month, quarter, half-year или year");
const QString kBadTimes = QStringLiteral("ожидается список не более чем из %1 рабочих времён");
const QString kNotTimeObject =
    QStringLiteral("ожидается объект с полями «mode», «start», «end» и «break»");
const QString kBadClockTime = QStringLiteral("ожидается время вида ЧЧ:ММ с 00:00 по 23:59");
const QString kBadBreak = QStringLiteral("перерыв должен быть целым числом минут от 0 до %1");
const QString kRepeatedTimeMode = QStringLiteral("у режима %1 уже есть рабочее время в «%2»");

// A field that breaks the format; ends the reading with its message.
struct FieldFault {
    // The path to the field, with list places counted from one, such as hours.times[2].break.
    QString field;
    QString reason;
};

// Takes a zero-based index and names it from one: index 0 of "modes" gives "modes[1]".
QString elementName(const QString& list, qsizetype index) {
    return QStringLiteral("%1[%2]").arg(list).arg(index + 1);
}

// Joins a path and a key, so "modes[2]" and "color" give "modes[2].color". An empty path stands
// for the top level and leaves the key alone.
QString memberName(const QString& object, const QString& key) {
    return object.isEmpty() ? key : object + QLatin1Char('.') + key;
}

// Every key present and no other: a file that says more than the format may mean a newer one.
void requireExactKeys(const QJsonObject& object, const QStringList& keys, const QString& path) {
    // Missing keys are looked for before extra ones, so a misspelt "colour" is reported as a
    // missing "color".
    for (const QString& key : keys)
        if (!object.contains(key))
            throw FieldFault{memberName(path, key), kMissingField};
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!keys.contains(it.key()))
            throw FieldFault{memberName(path, it.key()), kExtraField};
}

// A name over its field is cut by bytes when it is stored, as the editor cuts what is typed.
QString readName(const QJsonValue& value, const QString& field) {
    if (!value.isString())
        throw FieldFault{field, kNotText};
    // Control characters such as tabs and line breaks become spaces here, before the name gets
    // anywhere near a list or a record.
    return toQString(controlsAsSpaces(toUtf8(value.toString())));
}

// A JSON number that is a whole number from lowest to highest.
std::optional<std::uint16_t> readWholeNumber(const QJsonValue& value, int lowest, int highest) {
    // The range is checked while the value is still a double, so the cast below cannot overflow as
    // long as highest fits in 16 bits. For the range 1 to 5, 3.0 gives 3, while 2.5, 0, 6 and the
    // text "3" give nothing.
    const double number = value.toDouble(0);
    if (!value.isDouble() || number != std::floor(number) || number < lowest || number > highest)
        return std::nullopt;
    return static_cast<std::uint16_t>(number);
}

TDateTime readDate(const QJsonValue& value, const QString& field) {
    // Ends in \z because $ would also accept a line break after the last digit.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})\\z"));
    const QRegularExpressionMatch match = pattern.match(value.toString());
    if (!value.isString() || !match.hasMatch())
        throw FieldFault{field, kBadDate};
    // The pattern checks only the shape, which 2023-02-30 also has. A StoreError from EncodeDate
    // becomes a fault that names the field.
    try {
        return EncodeDate(match.captured(1).toInt(), match.captured(2).toInt(),
                          match.captured(3).toInt());
    } catch (const StoreError&) {
        throw FieldFault{field, kBadDate};
    }
}

std::uint32_t readColor(const QJsonValue& value, const QString& field) {
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}\\z"));
    const QString text = value.toString();
    if (!value.isString() || !pattern.match(text).hasMatch())
        throw FieldFault{field, kBadColor};
    // Six hex digits fit in an int. For "#ff8000" the number is 0xFF8000, which the shifts split
    // into red 255, green 128 and blue 0.
    const int rgb = text.mid(1).toInt(nullptr, 16);
    return makeColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Must run before the cycle, changes and hours are read: it sets modecount, the highest mode
// number they may use.
void readModes(const QJsonValue& value, rasprec& record) {
    const QJsonArray modes = value.toArray();
    // The upper limit also keeps the index below within record.modes.
    if (!value.isArray() || modes.isEmpty() || modes.size() > kMaxModes)
        throw FieldFault{kModesKey, kBadModes.arg(kMaxModes)};
    for (qsizetype i = 0; i < modes.size(); ++i) {
        const QString path = elementName(kModesKey, i);
        if (!modes[i].isObject())
            throw FieldFault{path, kNotModeObject};
        const QJsonObject mode = modes[i].toObject();
        requireExactKeys(mode, {kNameKey, kColorKey}, path);
        record.modes[static_cast<std::size_t>(i)] =
            makeMode(toUtf8(readName(mode[kNameKey], memberName(path, kNameKey))),
                     readColor(mode[kColorKey], memberName(path, kColorKey)));
    }
    record.modecount = static_cast<std::uint16_t>(modes.size());
}

// Relies on record.modecount being set. With three modes, a cycle of [1, 1, 2, 3] is accepted and
// a 4 or a 0 is a fault at its own place in the list.
void readCycle(const QJsonValue& value, rasprec& record) {
    const QJsonArray days = value.toArray();
    if (!value.isArray() || days.isEmpty() || days.size() > kMaxCycleLength)
        throw FieldFault{kCycleKey, kBadCycle.arg(kMaxCycleLength)};
    for (qsizetype i = 0; i < days.size(); ++i) {
        const std::optional<std::uint16_t> mode = readWholeNumber(days[i], 1, record.modecount);
        if (!mode)
            throw FieldFault{elementName(kCycleKey, i), kBadModeNumber.arg(record.modecount)};
        record.cycle[static_cast<std::size_t>(i)] = *mode;
    }
    record.cyclelen = static_cast<std::uint16_t>(days.size());
}

// The inverse of readDate; the zero padding gives the four and two digits that its pattern
// requires.
QString isoDate(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return QString::asprintf("%04d-%02d-%02d", parts.year, parts.month, parts.day);
}

// One change with its place in the file, for naming it.
struct ListedChange {
    DayChange change;
    // Zero-based place in the file, kept because sorting by date loses it.
    qsizetype index;
};

// The ASCII words of the absences, as a message lists them: "leave, sick, trip, off или study".
QString absenceCodeList() {
    QStringList codes;
    for (const AbsenceKind& kind : kAbsenceKinds)
        codes << toQString(kind.code);
    // Taken off the list so that it can be joined with "or" instead of a comma; this needs at
    // least one absence kind.
    const QString last = codes.takeLast();
    return codes.join(QStringLiteral(", ")) + QStringLiteral(" или ") + last;
}

Absence readAbsence(const QJsonValue& value, const QString& field) {
    if (!value.isString())
        throw FieldFault{field, kNotText};
    const std::optional<Absence> absence = absenceOfCode(toUtf8(value.toString()));
    // Both texts go into one arg call, which fills the two places in a single pass: a "%2" inside
    // the file's own word is not taken for a placeholder.
    if (!absence)
        throw FieldFault{field, kUnknownAbsence.arg(value.toString(), absenceCodeList())};
    return *absence;
}

// What a change of the file's version may say.
struct ChangeForm {
    // The highest mode number that a change may name.
    int modeCount;
    // False for versions up to 3, where "absence" is an unknown key.
    bool absences;
};

ListedChange readChange(const QJsonValue& value, qsizetype index, ChangeForm form) {
    const QString path = elementName(kChangesKey, index);
    if (!value.isObject())
        throw FieldFault{path, form.absences ? kNotChangeOrAbsenceObject : kNotChangeObject};
    const QJsonObject object = value.toObject();
    // In a version 3 file an entry with "date" and "absence" skips this branch and fails below for
    // its missing "mode".
    if (form.absences && object.contains(kAbsenceKey)) {
        // Checked ahead of the exact keys, which would call the mode merely an extra field.
        if (object.contains(kModeKey))
            throw FieldFault{memberName(path, kModeKey), kModeBesideAbsence};
        requireExactKeys(object, {kDateKey, kAbsenceKey}, path);
        const TDateTime date = readDate(object[kDateKey], memberName(path, kDateKey));
        const Absence absence = readAbsence(object[kAbsenceKey], memberName(path, kAbsenceKey));
        // An absent day has no mode of its own, so the change carries kNoMode beside the absence.
        return {{date, kNoMode, absence}, index};
    }
    requireExactKeys(object, {kDateKey, kModeKey}, path);
    const TDateTime date = readDate(object[kDateKey], memberName(path, kDateKey));
    // The range starts at kNoMode, unlike that of the cycle: a changed day may be one without a
    // mode.
    const std::optional<std::uint16_t> mode =
        readWholeNumber(object[kModeKey], kNoMode, form.modeCount);
    if (!mode)
        throw FieldFault{memberName(path, kModeKey), kBadChangeMode.arg(form.modeCount)};
    return {{date, *mode}, index};
}

// In any order in the file, each date once.
DayChanges readChanges(const QJsonValue& value, ChangeForm form) {
    const QJsonArray list = value.toArray();
    if (!value.isArray() || static_cast<std::size_t>(list.size()) > kMaxDayChanges)
        throw FieldFault{kChangesKey, kBadChanges.arg(kMaxDayChanges)};
    std::vector<ListedChange> listed;
    listed.reserve(static_cast<std::size_t>(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        listed.push_back(readChange(list[i], i, form));
    // Sorting puts equal dates side by side for the search below. It has to be stable so that, of
    // two equal dates, the one earlier in the file stays first.
    std::stable_sort(
        listed.begin(), listed.end(),
        [](const ListedChange& a, const ListedChange& b) { return a.change.date < b.change.date; });
    const auto repeated = std::adjacent_find(listed.begin(), listed.end(),
                                             [](const ListedChange& a, const ListedChange& b) {
                                                 return a.change.date == b.change.date;
                                             });
    // The later entry is named as the fault and the earlier one as the place already taken. With 1
    // May, 1 April and 1 May in the file, the sorted places are 2, 1, 3, so the fault is in
    // changes[3].date and the reason points to changes[1].
    if (repeated != listed.end())
        throw FieldFault{memberName(elementName(kChangesKey, std::next(repeated)->index), kDateKey),
                         kRepeatedDate.arg(isoDate(repeated->change.date),
                                           elementName(kChangesKey, repeated->index))};
    DayChanges changes;
    changes.reserve(listed.size());
    // Appends in ascending date order, whatever the order in the file; two files that differ only
    // in that order therefore give the same changes.
    for (const ListedChange& entry : listed) {
        if (entry.change.absence)
            changes.append(entry.change.date, *entry.change.absence);
        else
            changes.append(entry.change.date, entry.change.mode);
    }
    return changes;
}

CalendarCountry readCountry(const QJsonValue& value, const QString& field) {
    const std::optional<CalendarCountry> country = calendarOfWord(toUtf8(value.toString()));
    // A value that is not text becomes an empty string in the lookup above, so the type is checked
    // here as well.
    if (!value.isString() || !country)
        throw FieldFault{field, kBadCountry};
    return *country;
}

AccountingPeriod readPeriod(const QJsonValue& value, const QString& field) {
    const std::optional<AccountingPeriod> period = periodOfWord(toUtf8(value.toString()));
    if (!value.isString() || !period)
        throw FieldFault{field, kBadPeriod};
    return *period;
}

int readWeekHours(const QJsonValue& value, const QString& field) {
    // The range of one to 168 hours, a full week, is just a first bound that rules out fractions
    // and huge numbers; the list of allowed weeks decides.
    const std::optional<std::uint16_t> hours = readWholeNumber(value, 1, 7 * 24);
    if (!hours || std::find(kWeekHours.begin(), kWeekHours.end(), *hours) == kWeekHours.end())
        throw FieldFault{field, kBadWeek};
    return *hours;
}

// Minutes after midnight.
int readClockTime(const QJsonValue& value, const QString& field) {
    // Two digits are required in both parts, so "8:30" is refused, and so is "24:00".
    static const QRegularExpression pattern(QStringLiteral("^([01]\\d|2[0-3]):([0-5]\\d)\\z"));
    const QRegularExpressionMatch match = pattern.match(value.toString());
    if (!value.isString() || !match.hasMatch())
        throw FieldFault{field, kBadClockTime};
    // "08:30" gives 8 * 60 + 30 = 510.
    return match.captured(1).toInt() * 60 + match.captured(2).toInt();
}

// The inverse of readClockTime: 510 gives "08:30".
QString clockText(int minutes) {
    return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

struct ModeTime {
    // The mode's number counted from one, as in the file, not an index.
    int mode;
    WorkingTime time;
};

ModeTime readTime(const QJsonValue& value, const QString& path, int modeCount) {
    if (!value.isObject())
        throw FieldFault{path, kNotTimeObject};
    const QJsonObject object = value.toObject();
    requireExactKeys(object, {kModeKey, kStartTimeKey, kEndTimeKey, kBreakKey}, path);
    const std::optional<std::uint16_t> mode = readWholeNumber(object[kModeKey], 1, modeCount);
    if (!mode)
        throw FieldFault{memberName(path, kModeKey), kBadModeNumber.arg(modeCount)};
    WorkingTime time;
    time.start = readClockTime(object[kStartTimeKey], memberName(path, kStartTimeKey));
    time.end = readClockTime(object[kEndTimeKey], memberName(path, kEndTimeKey));
    const QString breakField = memberName(path, kBreakKey);
    const std::optional<std::uint16_t> breakMinutes =
        readWholeNumber(object[kBreakKey], 0, kLongestBreak);
    if (!breakMinutes)
        throw FieldFault{breakField, kBadBreak.arg(kLongestBreak)};
    time.breakMinutes = *breakMinutes;
    // The checks above take the start, end and break one at a time; this one judges them together.
    // Its message is reported against the break field, whichever of the three values is behind it.
    if (const std::optional<std::string> problem = workingTimeProblem(time))
        throw FieldFault{breakField, toQString(*problem)};
    return {*mode, time};
}

// In any order in the file, each mode once.
void readTimes(const QJsonValue& value, int modeCount, ScheduleHours& hours) {
    const QString path = memberName(kHoursKey, kTimesKey);
    const QJsonArray list = value.toArray();
    // An empty list is accepted, and a mode may go without an entry.
    if (!value.isArray() || list.size() > kMaxModes)
        throw FieldFault{path, kBadTimes.arg(kMaxModes)};
    // Remembers where each mode's time was listed, for the message about a repeat. An element
    // means something only once hours.modes at the same index is set, since zero is also a real
    // place.
    std::array<qsizetype, kMaxModes> listedAt{};
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString element = elementName(path, i);
        const auto [mode, time] = readTime(list[i], element, modeCount);
        // Mode numbers start at one and indexes at zero: mode 3 is kept at index 2. readTime has
        // already limited the number to modeCount.
        const auto index = static_cast<std::size_t>(mode - 1);
        if (hours.modes[index])
            throw FieldFault{memberName(element, kModeKey),
                             kRepeatedTimeMode.arg(mode).arg(elementName(path, listedAt[index]))};
        hours.modes[index] = time;
        listedAt[index] = i;
    }
}

// Needs the final mode count, against which the modes in the times list are checked.
ScheduleHours readHours(const QJsonValue& value, int modeCount) {
    if (!value.isObject())
        throw FieldFault{kHoursKey, kNotHoursObject};
    const QJsonObject object = value.toObject();
    requireExactKeys(object, {kCalendarKey, kWeekKey, kPeriodKey, kTimesKey}, kHoursKey);
    ScheduleHours hours;
    hours.country = readCountry(object[kCalendarKey], memberName(kHoursKey, kCalendarKey));
    hours.weekHours = readWeekHours(object[kWeekKey], memberName(kHoursKey, kWeekKey));
    hours.period = readPeriod(object[kPeriodKey], memberName(kHoursKey, kPeriodKey));
    readTimes(object[kTimesKey], modeCount, hours);
    return hours;
}

int readVersion(const QJsonValue& value) {
    // A file without a version gives an undefined value, which is no number either, so it gets
    // this message and not the one for a missing field.
    const std::optional<std::uint16_t> version =
        readWholeNumber(value, kVersionWithoutChanges, kTransferFormatVersion);
    if (!version)
        throw FieldFault{kVersionKey,
                         kWrongVersion.arg(kVersionWithoutChanges).arg(kTransferFormatVersion)};
    return *version;
}

TransferSchedule readSchedule(const QJsonObject& object) {
    // Read before the keys are checked, because the version decides which keys are required.
    const int version = readVersion(object[kVersionKey]);
    // Version 1 has just these five keys, version 2 adds changes, and version 3 and later add
    // hours as well. A key from a later version is refused as extra, not ignored.
    QStringList keys{kVersionKey, kNameKey, kStartKey, kCycleKey, kModesKey};
    if (version >= kVersionWithoutHours)
        keys << kChangesKey;
    if (version > kVersionWithoutHours)
        keys << kHoursKey;
    requireExactKeys(object, keys, {});
    TransferSchedule schedule;
    schedule.name = readName(object[kNameKey], kNameKey);
    schedule.record.startdate = readDate(object[kStartKey], kStartKey);
    // The modes come first, since readCycle and the two calls below check against the modecount it
    // sets.
    readModes(object[kModesKey], schedule.record);
    readCycle(object[kCycleKey], schedule.record);
    if (version >= kVersionWithoutHours)
        schedule.changes = readChanges(
            object[kChangesKey], {schedule.record.modecount, version > kVersionWithoutAbsences});
    if (version > kVersionWithoutHours)
        schedule.hours = readHours(object[kHoursKey], schedule.record.modecount);
    return schedule;
}

// Writes lower-case digits, so colours read from "#FF8000" and "#ff8000" are written alike and
// compare as equal.
QString hexColor(std::uint32_t color) {
    return QString::asprintf("#%02x%02x%02x", redOf(color), greenOf(color), blueOf(color));
}

// Writes an absence without a mode, because readChange refuses an entry that has both.
QJsonArray changeList(const DayChanges& changes) {
    QJsonArray list;
    for (const DayChange& change : changes.all()) {
        if (change.absence)
            list.append(QJsonObject{{kDateKey, isoDate(change.date)},
                                    {kAbsenceKey, toQString(kindOf(*change.absence).code)}});
        else
            list.append(QJsonObject{{kDateKey, isoDate(change.date)}, {kModeKey, change.mode}});
    }
    return list;
}

// Modes without a working time are left out, and the rest come out in ascending order, so the
// order of the times in an imported file does not affect a comparison.
QJsonObject hoursObject(const ScheduleHours& hours) {
    QJsonArray times;
    for (int mode = 1; mode <= kMaxModes; ++mode)
        if (const std::optional<WorkingTime>& time = hours.timeOf(mode))
            times.append(QJsonObject{{kModeKey, mode},
                                     {kStartTimeKey, clockText(time->start)},
                                     {kEndTimeKey, clockText(time->end)},
                                     {kBreakKey, time->breakMinutes}});
    return {{kCalendarKey, toQString(calendarWord(hours.country))},
            {kWeekKey, hours.weekHours},
            {kPeriodKey, toQString(periodWord(hours.period))},
            {kTimesKey, times}};
}

} // namespace

// The version follows the contents: 1 for a plain schedule, 2 when it has changes but default
// hours and no absences, 3 for other hours without absences, and the current one once there is an
// absence. The keys written must match what readSchedule requires for that version.
QByteArray writeTransferJson(const TransferSchedule& schedule) {
    const rasprec& record = schedule.record;
    QJsonArray cycle;
    // Stops at cyclelen, as the loop below does at modecount, so leftovers in the unused part of
    // the arrays neither reach the file nor count in a comparison.
    for (int day = 0; day < record.cyclelen; ++day)
        cycle.append(record.cycle[static_cast<std::size_t>(day)]);
    QJsonArray modes;
    for (int k = 0; k < record.modecount; ++k) {
        const rezhrec& mode = record.modes[static_cast<std::size_t>(k)];
        modes.append(QJsonObject{{kNameKey, toQString(mode.name.text())},
                                 {kColorKey, hexColor(mode.color)}});
    }
    QJsonObject object{{kVersionKey, kVersionWithoutChanges},
                       {kNameKey, schedule.name},
                       {kStartKey, isoDate(record.startdate)},
                       {kCycleKey, cycle},
                       {kModesKey, modes}};
    // Hours alone are enough to get a changes list, even an empty one, because versions with hours
    // require that key too.
    if (!schedule.changes.empty() || !schedule.hours.isDefault()) {
        object[kVersionKey] = kVersionWithoutHours;
        object[kChangesKey] = changeList(schedule.changes);
    }
    // Absences need a version that an importer knowing only the older ones refuses as newer.
    if (!schedule.hours.isDefault() || schedule.changes.hasAbsences()) {
        object[kVersionKey] =
            schedule.changes.hasAbsences() ? kTransferFormatVersion : kVersionWithoutAbsences;
        // With absences and default hours the object is still written, since the reader demands it
        // from version 3 on.
        object[kHoursKey] = hoursObject(schedule.hours);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Works because equal contents give equal text: dates, times and colours have one written form
// each, and QJsonObject keeps its keys sorted. The names are part of the text, so a caller that
// wants to disregard them must pass the same name on both sides.
bool sameTransferContents(const TransferSchedule& one, const TransferSchedule& other) {
    return writeTransferJson(one) == writeTransferJson(other);
}

// Fills either the schedule or the error text, not both. Syntax errors give the parser's position
// in the bytes, while faults in the contents give the path of the field.
TransferReading readTransferJson(const QByteArray& bytes) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {{}, kNotJson.arg(parseError.offset)};
    // Valid JSON may also be an array at the top level, which has no fields to read.
    if (!document.isObject())
        return {{}, kNotObject};
    try {
        return {readSchedule(document.object()), {}};
    } catch (const FieldFault& fault) {
        // A schedule read halfway is dropped with the exception, so the caller gets an empty one
        // beside the message. Other kinds of exception pass through to the caller.
        return {{}, kFieldFault.arg(fault.field, fault.reason)};
    }
}
