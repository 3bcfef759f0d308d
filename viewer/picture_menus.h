#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <platform/dialogs.h>
#include <store/absence.h>
#include <store/absence_colors.h>
#include <store/day_changes.h>
#include <store/records.h>
#include <store/schedule_store.h>
#include <store/working_times.h>
#include <vector>

// What a line of a day's menu does.
struct DayMenuChoice {
    enum class Kind { SetMark, SeveralDays };
    Kind kind = Kind::SetMark;
    DayMark mark{};
};

// The menu of a clicked day: its date (with the name of the holiday it is, if any) and its mode by
// the cycle as a heading, the schedule's modes with their colours, "без режима", the absences in
// the user's colours (the day's own mode or absence checked), "как по графику" (only for a changed
// day) and "Несколько дней…". choices holds, for each item, what it does.
struct DayMenu {
    std::vector<MenuItem> items;
    std::vector<std::optional<DayMenuChoice>> choices;
};
DayMenu makeDayMenu(const rasprec& schedule, const DayChanges& changes, TDateTime date,
                    const QString& holiday = {},
                    const AbsenceColors& absenceColors = defaultAbsenceColors());
// "14 января 2027 — в ночь по графику"; on a holiday "1 января 2027, Новогодние каникулы — в день
// по графику"; on a day of leave "14 января 2027 — отпуск, в ночь по графику".
QString dayMenuHeading(const rasprec& schedule, TDateTime date, const QString& holiday = {},
                       std::optional<Absence> absence = std::nullopt);
// Whether the day already shows what the mark gives, so that choosing it changes nothing.
bool showsMark(const DayMode& shown, const DayMark& mark);

// The range dialog of "Несколько дней…", from the clicked day to itself, with the choices of the
// day menu: the modes, "без режима" (the first choice shown, as it was before absences), the
// absences and "как по графику".
DateRangeRequest makeRangeRequest(const rasprec& schedule, TDateTime date,
                                  const AbsenceColors& absenceColors = defaultAbsenceColors());
DayMark markOfRangeChoice(const rasprec& schedule, int choice);
// Why a range cannot be changed at once, in Russian; empty when it can.
QString rangeProblem(QDate first, QDate last);

// The small menu of a mode's legend line, and what its lines do.
enum class LegendChoice { Rename, Recolor, WorkingTime };
struct LegendMenu {
    std::vector<MenuItem> items;
    std::vector<LegendChoice> choices;
};
LegendMenu makeLegendMenu();
// The small menu of an absence's legend line: its one line recolours the absence.
std::vector<MenuItem> makeAbsenceLegendMenu();

// The small menu of the picture's title, and what its lines do (none for a separator): the
// schedule's own lines; below a line the calendar files' folder, chosen anew, and, while files are
// kept, the line that stops keeping them, and the reminders; below another, undo and redo, naming
// what they would take back or make again, and disabled when there is nothing.
enum class TitleChoice {
    Rename,
    Edit,
    ShiftCycle,
    Copy,
    Brigades,
    CalendarFolder,
    StopCalendarFolder,
    Reminders,
    Undo,
    Redo
};
struct TitleMenu {
    std::vector<MenuItem> items;
    std::vector<std::optional<TitleChoice>> choices;
};
TitleMenu makeTitleMenu(bool keepingCalendarFiles,
                        const std::optional<QString>& undoName = std::nullopt,
                        const std::optional<QString>& redoName = std::nullopt);
// "Отменить: сдвиг графика", or "Отменить" when there is nothing to undo; the same for redo.
QString undoItemText(const std::optional<QString>& name);
QString redoItemText(const std::optional<QString>& name);

// The folder dialog of the calendar files.
inline const QString kCalendarFolderTitle = QStringLiteral("Папка для календарь-файлов");

// The prompt of a shift of the cycle: by how many days, later when positive. A rota is moved by
// days, not years: a year either way is more than any move needs.
inline const QString kShiftCycleTitle = QStringLiteral("Сдвиг графика");
inline const QString kShiftCycleLabel = QStringLiteral("Дней (плюс — позже, минус — раньше):");
inline constexpr int kMaxCycleShiftDays = 366;

// The name of a copy of the named schedule: "<name> (копия)", the name cut so that the whole
// copy's name fits the index.
QString copyName(const std::string& name);

// What "Бригады…" asks of the shown schedule, with the store's free slots.
BrigadesRequest makeBrigadesRequest(const std::string& rotaName, const rasprec& rota,
                                    int freeSlots);
// The brigades as the store makes them.
std::vector<ScheduleStore::Brigade> storedBrigades(const std::vector<BrigadeChoice>& brigades);

// The working time dialog of a mode: it starts with the mode's working time, or, for a mode
// without one, with the span of the day that its name reads as, if any.
WorkingTimeRequest makeWorkingTimeRequest(const rasprec& schedule, const ScheduleHours& hours,
                                          int mode);
// The hours with the mode's working time as chosen and everything else as they were.
ScheduleHours withWorkingTime(ScheduleHours hours, int mode, const WorkingTimeChoice& choice);

// The prompts of the picture's renames.
inline const QString kRenameScheduleTitle = QStringLiteral("Название расписания");
inline const QString kRenameScheduleLabel = QStringLiteral("Новое название расписания:");

QDate toQDate(TDateTime date);
TDateTime fromQDate(QDate date);
