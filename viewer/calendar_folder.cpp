#include "calendar_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <calendar_export/calendar_writer.h>
#include <calendar_export/stored_calendar.h>
#include <platform/qt_text.h>
#include <platform/saved_file.h>
#include <set>
#include <store/store_error.h>
#include <utility>

namespace {

constexpr std::string_view kSection = "calendar_files";
constexpr std::string_view kFolderKey = "folder";

const QString kCannotKeep = QStringLiteral(
    "Календарь-файлы в папке «%1» не обновлены; изменения расписаний сохранены.\n%2");

// How a calendar file of this folder is named, with its slot; a hand-made file of another name is
// never touched.
const QRegularExpression kOwnFileName(QStringLiteral("^.+ \\((\\d+)\\)\\.ics$"));
// Its first lines are read to tell it from a file of another program.
constexpr qint64 kHeadBytes = 512;

bool sameCalendar(const CalendarExport& a, const CalendarExport& b) {
    return a.scheduleName == b.scheduleName &&
           writeRasprec(a.schedule) == writeRasprec(b.schedule) && a.changes == b.changes &&
           a.tickedModes == b.tickedModes && a.firstDate == b.firstDate && a.hours == b.hours &&
           a.timeZone == b.timeZone && a.absenceColors == b.absenceColors;
}

// The moment of writing is no part of what a calendar shows.
QByteArray withoutStamps(const QByteArray& text) {
    static const QRegularExpression stamp(QStringLiteral("(^|\\r\\n)DTSTAMP:[^\\r]*"));
    return QString::fromUtf8(text).remove(stamp).toUtf8();
}

QByteArray fileBytesIfAny(const QString& path, qint64 limit = -1) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return limit < 0 ? file.readAll() : file.read(limit);
}

bool isOwnCalendarFile(const QString& path) {
    return fileBytesIfAny(path, kHeadBytes)
        .contains(QByteArray("\r\nPRODID:") + kCalendarProductId + "\r\n");
}

// The calendar files of schedules that are gone or renamed.
void removeOtherCalendarFiles(const QString& folder, const std::set<QString>& kept) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.ics")}, QDir::Files)) {
        const QString path = dir.filePath(name);
        if (!kept.contains(name) && kOwnFileName.match(name).hasMatch() && isOwnCalendarFile(path))
            QFile::remove(path);
    }
}

} // namespace

QString calendarFileName(const ScheduleEntry& entry) {
    // In one pass, so that a name holding "%2" is kept as it is.
    return QStringLiteral("%1 (%2).ics")
        .arg(fileBaseNameOf(toQString(entry.name)), QString::number(entry.slot));
}

CalendarFolder::CalendarFolder(SettingsFile settingsToUse, QString modules, TodayFunction clock)
    : settings(std::move(settingsToUse)), moduleFolder(std::move(modules)),
      today(std::move(clock)) {}

QString CalendarFolder::folder() const {
    return toQString(settings.readText(kSection, kFolderKey).value_or(std::string()));
}

void CalendarFolder::keepIn(const QString& chosen) {
    settings.writeText(kSection, kFolderKey, toUtf8(chosen));
    forgetWritten();
}

void CalendarFolder::stopKeeping() {
    settings.writeText(kSection, kFolderKey, {});
    forgetWritten();
}

void CalendarFolder::forgetWritten() {
    written.clear();
    failureTold = false;
}

std::optional<QString> CalendarFolder::update(const ScheduleStore& store,
                                              const std::vector<ScheduleEntry>& listed) {
    QString shown;
    try {
        shown = folder();
        if (shown.isEmpty())
            return std::nullopt;
        updateIn(shown, store, listed);
        failureTold = false;
        return std::nullopt;
    } catch (const std::exception& failure) {
        // The folder may have lost any of its files meanwhile: each is looked at again next time.
        written.clear();
        if (std::exchange(failureTold, true))
            return std::nullopt;
        return kCannotKeep.arg(QDir::toNativeSeparators(shown), toQString(failure.what()));
    }
}

void CalendarFolder::updateIn(const QString& shown, const ScheduleStore& store,
                              const std::vector<ScheduleEntry>& listed) {
    std::set<QString> kept;
    std::set<std::uint16_t> listedSlots;
    for (const ScheduleEntry& entry : listed) {
        const QString fileName = calendarFileName(entry);
        kept.insert(fileName);
        listedSlots.insert(entry.slot);
        std::optional<CalendarExport> calendar;
        try {
            calendar = storedCalendar(store, entry, settings, today());
        } catch (const StoreError&) {
            continue; // the viewer tells of a damaged schedule where it shows it
        }
        if (!isCurrent(entry.slot, fileName, *calendar))
            keepCurrent(shown, entry.slot, fileName, *calendar);
    }
    std::erase_if(
        written, [&](const auto& slotWritten) { return !listedSlots.contains(slotWritten.first); });
    removeOtherCalendarFiles(shown, kept);
}

bool CalendarFolder::isCurrent(std::uint16_t slot, const QString& fileName,
                               const CalendarExport& calendar) const {
    const auto found = written.find(slot);
    return found != written.end() && found->second.fileName == fileName &&
           sameCalendar(found->second.calendar, calendar);
}

// A file met for the first time in this run is rewritten only when it shows another calendar:
// another program may have changed the schedule meanwhile, or the month moved on.
void CalendarFolder::keepCurrent(const QString& shown, std::uint16_t slot, const QString& fileName,
                                 const CalendarExport& calendar) {
    const QByteArray text = calendarWriterModule(moduleFolder).write(calendar);
    const QString path = QDir(shown).filePath(fileName);
    const bool firstSight = !written.contains(slot);
    if (!firstSight || withoutStamps(fileBytesIfAny(path)) != withoutStamps(text))
        saveWhole(path, text);
    written.insert_or_assign(slot, Written{fileName, calendar});
}
