#include "json_transfer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <platform/qt_text.h>
#include <store/colors.h>
#include <store/cp1251.h>
#include <store/store_error.h>
#include <utility>
#include <vector>

namespace {

const QString kVersionKey = QStringLiteral("version");
const QString kNameKey = QStringLiteral("name");
const QString kStartKey = QStringLiteral("startdate");
const QString kCycleKey = QStringLiteral("cycle");
const QString kModesKey = QStringLiteral("modes");
const QString kColorKey = QStringLiteral("color");
const QString kChangesKey = QStringLiteral("changes");
const QString kDateKey = QStringLiteral("date");
const QString kModeKey = QStringLiteral("mode");

// The version before day changes, still read and still written for a schedule without them.
constexpr int kVersionWithoutChanges = 1;

const QString kNotJson =
    QStringLiteral("Файл не является файлом расписания: ошибка разбора JSON в позиции %1.");
const QString kNotObject =
    QStringLiteral("Файл не является файлом расписания: в нём нет объекта JSON.");
const QString kFieldFault = QStringLiteral("Ошибка в поле «%1»: %2.");
const QString kMissingField = QStringLiteral("нет такого поля");
const QString kExtraField = QStringLiteral("лишнее поле, такого в файле расписания нет");
const QString kWrongVersion = QStringLiteral("версия формата должна быть %1 или %2");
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
const QString kBadChangeMode =
    QStringLiteral("номер режима должен быть целым числом от 0 (без режима) до %1");
const QString kRepeatedDate = QStringLiteral("дата %1 уже изменена в «%2»");

// A field that breaks the format; ends the reading with its message.
struct FieldFault {
    QString field;
    QString reason;
};

QString elementName(const QString& list, qsizetype index) {
    return QStringLiteral("%1[%2]").arg(list).arg(index + 1);
}

QString memberName(const QString& object, const QString& key) {
    return object.isEmpty() ? key : object + QLatin1Char('.') + key;
}

// Every key present and no other: a file that says more than the format may mean a newer one.
void requireExactKeys(const QJsonObject& object, const QStringList& keys, const QString& path) {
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
    return toQString(controlsAsSpaces(toUtf8(value.toString())));
}

// A JSON number that is a whole number from lowest to highest.
std::optional<std::uint16_t> readWholeNumber(const QJsonValue& value, int lowest, int highest) {
    const double number = value.toDouble(0);
    if (!value.isDouble() || number != std::floor(number) || number < lowest || number > highest)
        return std::nullopt;
    return static_cast<std::uint16_t>(number);
}

TDateTime readDate(const QJsonValue& value, const QString& field) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})\\z"));
    const QRegularExpressionMatch match = pattern.match(value.toString());
    if (!value.isString() || !match.hasMatch())
        throw FieldFault{field, kBadDate};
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
    const int rgb = text.mid(1).toInt(nullptr, 16);
    return makeColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void readModes(const QJsonValue& value, rasprec& record) {
    const QJsonArray modes = value.toArray();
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

QString isoDate(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return QString::asprintf("%04d-%02d-%02d", parts.year, parts.month, parts.day);
}

// One change with its place in the file, for naming it.
struct ListedChange {
    DayChange change;
    qsizetype index;
};

ListedChange readChange(const QJsonValue& value, qsizetype index, int modeCount) {
    const QString path = elementName(kChangesKey, index);
    if (!value.isObject())
        throw FieldFault{path, kNotChangeObject};
    const QJsonObject object = value.toObject();
    requireExactKeys(object, {kDateKey, kModeKey}, path);
    const TDateTime date = readDate(object[kDateKey], memberName(path, kDateKey));
    const std::optional<std::uint16_t> mode = readWholeNumber(object[kModeKey], kNoMode, modeCount);
    if (!mode)
        throw FieldFault{memberName(path, kModeKey), kBadChangeMode.arg(modeCount)};
    return {{date, *mode}, index};
}

// In any order in the file, each date once.
DayChanges readChanges(const QJsonValue& value, int modeCount) {
    const QJsonArray list = value.toArray();
    if (!value.isArray() || static_cast<std::size_t>(list.size()) > kMaxDayChanges)
        throw FieldFault{kChangesKey, kBadChanges.arg(kMaxDayChanges)};
    std::vector<ListedChange> listed;
    listed.reserve(static_cast<std::size_t>(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        listed.push_back(readChange(list[i], i, modeCount));
    std::stable_sort(
        listed.begin(), listed.end(),
        [](const ListedChange& a, const ListedChange& b) { return a.change.date < b.change.date; });
    const auto repeated = std::adjacent_find(listed.begin(), listed.end(),
                                             [](const ListedChange& a, const ListedChange& b) {
                                                 return a.change.date == b.change.date;
                                             });
    if (repeated != listed.end())
        throw FieldFault{memberName(elementName(kChangesKey, std::next(repeated)->index), kDateKey),
                         kRepeatedDate.arg(isoDate(repeated->change.date),
                                           elementName(kChangesKey, repeated->index))};
    DayChanges changes;
    for (const ListedChange& entry : listed)
        changes.set(entry.change.date, entry.change.mode);
    return changes;
}

TransferSchedule readSchedule(const QJsonObject& object) {
    const int version = object[kVersionKey].toInt(0);
    if (version != kVersionWithoutChanges && version != kTransferFormatVersion)
        throw FieldFault{kVersionKey,
                         kWrongVersion.arg(kVersionWithoutChanges).arg(kTransferFormatVersion)};
    QStringList keys{kVersionKey, kNameKey, kStartKey, kCycleKey, kModesKey};
    if (version == kTransferFormatVersion)
        keys << kChangesKey;
    requireExactKeys(object, keys, {});
    TransferSchedule schedule;
    schedule.name = readName(object[kNameKey], kNameKey);
    schedule.record.startdate = readDate(object[kStartKey], kStartKey);
    readModes(object[kModesKey], schedule.record);
    readCycle(object[kCycleKey], schedule.record);
    if (version == kTransferFormatVersion)
        schedule.changes = readChanges(object[kChangesKey], schedule.record.modecount);
    return schedule;
}

QString hexColor(std::uint32_t color) {
    return QString::asprintf("#%02x%02x%02x", redOf(color), greenOf(color), blueOf(color));
}

QJsonArray changeList(const DayChanges& changes) {
    QJsonArray list;
    for (const DayChange& change : changes.all())
        list.append(QJsonObject{{kDateKey, isoDate(change.date)}, {kModeKey, change.mode}});
    return list;
}

} // namespace

QByteArray writeTransferJson(const TransferSchedule& schedule) {
    const rasprec& record = schedule.record;
    QJsonArray cycle;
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
    if (!schedule.changes.empty()) {
        object[kVersionKey] = kTransferFormatVersion;
        object[kChangesKey] = changeList(schedule.changes);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool sameTransferContents(const TransferSchedule& one, const TransferSchedule& other) {
    return writeTransferJson(one) == writeTransferJson(other);
}

TransferReading readTransferJson(const QByteArray& bytes) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {{}, kNotJson.arg(parseError.offset)};
    if (!document.isObject())
        return {{}, kNotObject};
    try {
        return {readSchedule(document.object()), {}};
    } catch (const FieldFault& fault) {
        return {{}, kFieldFault.arg(fault.field, fault.reason)};
    }
}
