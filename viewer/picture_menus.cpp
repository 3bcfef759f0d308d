/*
 * Turns a schedule, its day changes and the user's colours into menus and dialog requests, and
 * turns the answers back into marks and store records. A builder of a menu with choices fills two
 * lists in step, so that the position of the clicked item finds its meaning. The range dialog
 * gives back only a position, which is read by the same order in which its choices were added.
 * Nothing here keeps state or writes to the store: each function works from its arguments and
 * returns a new value.
 */
#include "picture_menus.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <store/cp1251.h>
#include <store/cycle.h>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/schedule_store.h>
#include <store/texts.h>
#include <store/working_time_name.h>
#include <variant>

namespace {

const QString kDateFormat = QStringLiteral("%1 %2 %3");
const QString kHolidayDateFormat = QStringLiteral("%1, %2");
const QString kHeading = QStringLiteral("%1 — %2 по графику");
const QString kAbsenceHeading = QStringLiteral("%1 — %2, %3 по графику");
const QString kNoModeItem = toQString(kNoModeName);
const QString kByCycleItem = QStringLiteral("как по графику");
const QString kSeveralDaysItem = QStringLiteral("Несколько дней…");
const QString kRangeTitle = QStringLiteral("Несколько дней");
const QString kRenameItem = QStringLiteral("переименовать…");
const QString kRecolorItem = QStringLiteral("цвет…");
const QString kEditItem = QStringLiteral("Изменить расписание…");
const QString kShiftCycleItem = QStringLiteral("Сдвинуть график…");
const QString kCopyItem = QStringLiteral("Копия");
const QString kBrigadesItem = QStringLiteral("Бригады…");
const QString kCalendarFolderItem = QStringLiteral("Календарь-файл в папке…");
const QString kStopCalendarFolderItem = QStringLiteral("Не вести календарь-файл");
const QString kRemindersItem = QStringLiteral("Напоминания…");
const QString kUndoItem = QStringLiteral("Отменить: %1");
const QString kRedoItem = QStringLiteral("Повторить: %1");
const QString kNothingToUndoItem = QStringLiteral("Отменить");
const QString kNothingToRedoItem = QStringLiteral("Повторить");
const QString kCopySuffix = QStringLiteral(" (копия)");
const QString kWorkingTimeItem = QStringLiteral("Время работы…");
const QString kAbsenceRecolorItem = QStringLiteral("Изменить цвет…");
const QString kWorkingTimeTitle = QStringLiteral("Время работы: %1");

// Modes are numbered from 1 and stored from 0, so mode 1 is modes[0]. The mode must name a stored
// one: 0 would wrap to a huge index, and nothing here checks it.
QString modeName(const rasprec& schedule, int mode) {
    return toQString(schedule.modes[static_cast<std::size_t>(mode - 1)].name.text());
}

QColor modeColor(const rasprec& schedule, int mode) {
    return toQColor(schedule.modes[static_cast<std::size_t>(mode - 1)].color);
}

QColor absenceColor(const AbsenceColors& colors, const AbsenceKind& kind) {
    return toQColor(colors[indexOf(kind.absence)]);
}

MenuItem separator() {
    return {.kind = MenuItem::Kind::Separator};
}

// Any date of the calendar, outside the store's years too, so that the store's check tells it;
// a date that is none, or that the day count cannot hold, is no day either.
TDateTime dayCountOf(QDate date) {
    using namespace std::chrono;
    // QDate reaches years far beyond the -32767 to 32767 that std::chrono::year holds, so the
    // range is checked before the conversion below. NaN stands for no day because every number
    // could be a day's count.
    if (!date.isValid() || date.year() < int{year::min()} || date.year() > int{year::max()})
        return std::numeric_limits<TDateTime>::quiet_NaN();
    return fromSysDays(sys_days(year(date.year()) / date.month() / date.day()));
}

} // namespace

QString dayMenuHeading(const rasprec& schedule, TDateTime date, const QString& holiday,
                       std::optional<Absence> absence) {
    // The two-argument arg() below fills both places in one pass, so a "%1" inside a holiday's
    // name stays as it is.
    const DateParts parts = DecodeDate(date);
    QString day =
        kDateFormat.arg(parts.day).arg(toQString(kMonthsOfDate[parts.month - 1u])).arg(parts.year);
    if (!holiday.isEmpty())
        day = kHolidayDateFormat.arg(day, holiday);
    // Asked of the schedule alone, without the day's changes: a changed day's heading still names
    // the mode that the cycle gives it.
    const QString byCycle = modeName(schedule, ModeOf(schedule, date));
    if (absence)
        return kAbsenceHeading.arg(day, toQString(kindOf(*absence).name), byCycle);
    return kHeading.arg(day, byCycle);
}

// An empty mark means "by the cycle" and is shown by an unchanged day. A mode's mark also counts
// as shown when the cycle itself gives that mode: on an unchanged day of mode 2 both the empty
// mark and mark 2 are shown. An absence hides the mode, so no mode's mark is shown on such a day,
// even if the numbers agree.
bool showsMark(const DayMode& shown, const DayMark& mark) {
    if (!mark)
        return !shown.changed;
    if (const auto* absence = std::get_if<Absence>(&*mark))
        return shown.absence == *absence;
    return !shown.absence && shown.mode == std::get<std::uint16_t>(*mark);
}

DayMenu makeDayMenu(const rasprec& schedule, const DayChanges& changes, TDateTime date,
                    const QString& holiday, const AbsenceColors& absenceColors) {
    const DayMode shown = effectiveModeOf(schedule, changes, date);
    DayMenu menu;
    // The one place that appends to the menu, so that items and choices cannot get out of step.
    // Lines that do nothing, the heading and the separators, still take an empty choice to hold
    // their position.
    const auto add = [&menu](MenuItem item, std::optional<DayMenuChoice> choice) {
        menu.items.push_back(std::move(item));
        menu.choices.push_back(choice);
    };
    const auto addMark = [&add, &shown](MenuItem item, DayMark mark) {
        item.checked = showsMark(shown, mark);
        add(std::move(item), DayMenuChoice{.mark = mark});
    };
    add({.kind = MenuItem::Kind::Heading,
         .text = dayMenuHeading(schedule, date, holiday, shown.absence)},
        std::nullopt);
    add(separator(), std::nullopt);
    // The cast to uint16_t matters: a mark holds either a mode's number or an absence, and the
    // number has to be stored in the type that showsMark reads back.
    for (int mode = 1; mode <= schedule.modecount; ++mode)
        addMark({.text = modeName(schedule, mode), .swatch = modeColor(schedule, mode)},
                static_cast<std::uint16_t>(mode));
    addMark({.text = kNoModeItem}, kNoMode);
    add(separator(), std::nullopt);
    for (const AbsenceKind& kind : kAbsenceKinds)
        addMark({.text = toQString(kind.name), .swatch = absenceColor(absenceColors, kind)},
                kind.absence);
    add(separator(), std::nullopt);
    // Added without addMark, so it never gets a check: on an unchanged day the cycle's mode is
    // checked already, and this line is disabled instead.
    add({.text = kByCycleItem, .enabled = shown.changed}, DayMenuChoice{.mark = std::nullopt});
    add({.text = kSeveralDaysItem}, DayMenuChoice{.kind = DayMenuChoice::Kind::SeveralDays});
    return menu;
}

// The order of the choices is a contract with markOfRangeChoice, which knows them only by
// position: modes, no mode, absences, by the cycle. Change both together.
DateRangeRequest makeRangeRequest(const rasprec& schedule, TDateTime date,
                                  const AbsenceColors& absenceColors) {
    DateRangeRequest request{.title = kRangeTitle,
                             .first = toQDate(date),
                             .last = toQDate(date),
                             .problemOf = rangeProblem};
    for (int mode = 1; mode <= schedule.modecount; ++mode) {
        request.choices << modeName(schedule, mode);
        request.swatches.push_back(modeColor(schedule, mode));
    }
    // Taken before the next line is appended, so the size is the position that the no-mode choice
    // is about to get: with 3 modes it is 3.
    request.choice = static_cast<int>(request.choices.size());
    request.choices << kNoModeItem;
    // An empty colour holds the place of the no-mode choice; without it each absence after it
    // would show the swatch of the next one.
    request.swatches.emplace_back();
    for (const AbsenceKind& kind : kAbsenceKinds) {
        request.choices << toQString(kind.name);
        request.swatches.push_back(absenceColor(absenceColors, kind));
    }
    request.choices << kByCycleItem;
    return request;
}

// Undoes the order of makeRangeRequest, and needs the same schedule for it. With 3 modes, choice 1
// is mode 2, choice 3 is no mode, and choice 4 gives 4 - 3 - 1 = 0, the first absence. A position
// past the absences is "by the cycle", the empty mark.
DayMark markOfRangeChoice(const rasprec& schedule, int choice) {
    if (choice < schedule.modecount)
        return static_cast<std::uint16_t>(choice + 1);
    if (choice == schedule.modecount)
        return kNoMode;
    const auto absence = static_cast<std::size_t>(choice - schedule.modecount - 1);
    if (absence < kAbsenceCount)
        return kAbsenceKinds[absence].absence;
    return std::nullopt;
}

// Also handed to the range dialog as its problemOf, so the dates come as the user picked them and
// go through dayCountOf, not fromQDate.
QString rangeProblem(QDate first, QDate last) {
    const std::optional<std::string> problem = dayRunProblem(dayCountOf(first), dayCountOf(last));
    return problem ? toQString(*problem) : QString();
}

LegendMenu makeLegendMenu() {
    return {{{.text = kRenameItem}, {.text = kRecolorItem}, {.text = kWorkingTimeItem}},
            {LegendChoice::Rename, LegendChoice::Recolor, LegendChoice::WorkingTime}};
}

std::vector<MenuItem> makeAbsenceLegendMenu() {
    return {{.text = kAbsenceRecolorItem}};
}

// A stored time wins over one read from the name. The time read from the name only fills the
// dialog: nothing is stored here.
WorkingTimeRequest makeWorkingTimeRequest(const rasprec& schedule, const ScheduleHours& hours,
                                          int mode) {
    const std::string name = schedule.modes[static_cast<std::size_t>(mode - 1)].name.text();
    const std::optional<WorkingTime>& time = hours.timeOf(mode);
    return {.title = kWorkingTimeTitle.arg(toQString(name)),
            .time = time ? time : workingTimeInName(name)};
}

// Works on its own copy of the hours, so the caller's stay as they were until it takes the result.
ScheduleHours withWorkingTime(ScheduleHours hours, int mode, const WorkingTimeChoice& choice) {
    hours.modes[static_cast<std::size_t>(mode - 1)] = choice.time;
    return hours;
}

// The stop line shifts what follows it: Undo is item 9 without calendar files and item 10 with
// them. Find a line's meaning through choices, never by a fixed position.
TitleMenu makeTitleMenu(bool keepingCalendarFiles, const std::optional<QString>& undoName,
                        const std::optional<QString>& redoName) {
    TitleMenu menu{{{.text = kRenameItem},
                    {.text = kEditItem},
                    {.text = kShiftCycleItem},
                    {.text = kCopyItem},
                    {.text = kBrigadesItem},
                    {.kind = MenuItem::Kind::Separator},
                    {.text = kCalendarFolderItem, .checked = keepingCalendarFiles}},
                   {TitleChoice::Rename, TitleChoice::Edit, TitleChoice::ShiftCycle,
                    TitleChoice::Copy, TitleChoice::Brigades, std::nullopt,
                    TitleChoice::CalendarFolder}};
    if (keepingCalendarFiles) {
        menu.items.push_back({.text = kStopCalendarFolderItem});
        menu.choices.push_back(TitleChoice::StopCalendarFolder);
    }
    menu.items.push_back({.text = kRemindersItem});
    menu.choices.push_back(TitleChoice::Reminders);
    menu.items.push_back({.kind = MenuItem::Kind::Separator});
    menu.choices.push_back(std::nullopt);
    // The item stays in the menu when there is nothing to undo, only disabled.
    menu.items.push_back({.text = undoItemText(undoName), .enabled = undoName.has_value()});
    menu.choices.push_back(TitleChoice::Undo);
    menu.items.push_back({.text = redoItemText(redoName), .enabled = redoName.has_value()});
    menu.choices.push_back(TitleChoice::Redo);
    return menu;
}

QString undoItemText(const std::optional<QString>& name) {
    return name ? kUndoItem.arg(*name) : kNothingToUndoItem;
}

QString redoItemText(const std::optional<QString>& name) {
    return name ? kRedoItem.arg(*name) : kNothingToRedoItem;
}

// The limit counts bytes of the store's encoding, not of UTF-8, so the suffix is measured encoded:
// its 8 characters take 8 bytes in Windows-1251, though its Cyrillic letters take two each in
// UTF-8. The name gets what is left, and the suffix is added whole after the cut.
QString copyName(const std::string& name) {
    const std::size_t suffixBytes = encodeCut(toUtf8(kCopySuffix), kScheduleNameBytes).size();
    return toQString(fromCp1251(encodeCut(name, kScheduleNameBytes - suffixBytes))) + kCopySuffix;
}

BrigadesRequest makeBrigadesRequest(const std::string& rotaName, const rasprec& rota,
                                    int freeSlots) {
    return {toQString(rotaName), rota.cyclelen, freeSlots};
}

// Keeps the order of the brigades; names go over to UTF-8, shifts stay in days.
std::vector<ScheduleStore::Brigade> storedBrigades(const std::vector<BrigadeChoice>& brigades) {
    std::vector<ScheduleStore::Brigade> stored;
    for (const BrigadeChoice& brigade : brigades)
        stored.push_back({toUtf8(brigade.name), brigade.shiftDays});
    return stored;
}

QDate toQDate(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return {parts.year, parts.month, parts.day};
}

// Expects a valid date: QDate gives 0 for the year, month and day of an invalid one, and unlike
// dayCountOf this does not check.
TDateTime fromQDate(QDate date) {
    return EncodeDate(date.year(), date.month(), date.day());
}
