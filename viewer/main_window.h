#pragma once

#include <QDir>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <platform/dialogs.h>
#include <platform/recent_folder.h>
#include <platform/shell.h>
#include <store/absence.h>
#include <store/absence_colors.h>
#include <store/colors.h>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/kept_changes.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <string>
#include <utility>
#include <vector>
#include <viewer/calendar/build_view.h>
#include <viewer/calendar_folder.h>
#include <viewer/picture_menus.h>
#include <viewer/undo_history.h>

class ChartWindow;
class HoursNormWindow;
class QHelpEvent;
class YearWindow;
namespace Ui {
class MainWindow;
}

// The viewer's main window: the schedule list with its ScheduleTable (one ScheduleEntry per
// item), the month and year being viewed, and the calendar picture Img that BuildView draws for
// them. A click on the picture changes the day or the mode it hits, or the colour of an absence;
// one on the title renames the schedule, shifts its cycle or copies it. Ctrl+Z takes those changes
// back, Ctrl+Shift+Z and Ctrl+Y make them again, as do the title's menu lines. Each schedule's
// calendar file follows its changes in the folder that the user chose, if any. It starts the
// editor and the import program and reloads the list when the launch handshake says that they
// have changed the store.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The store lives in storeDirectory; the companion programs are looked up in
    // companionDirectory.
    MainWindow(Dialogs& dialogs, Shell& shell, TodayFunction today, SettingsFile settings,
               QDir storeDirectory, QString companionDirectory, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Run once, when the splash window hands over.
    void FormActivate();
    void LoadScheduleList();

    const std::array<ScheduleEntry, kSlotCount>& scheduleTable() const { return ScheduleTable; }
    bool needsRefresh() const { return NeedsRefresh; }
    bool noSchedules() const { return NoSchedules; }
    const std::optional<ShownView>& shownView() const { return pictureView; }

Q_SIGNALS:
    // The window has closed and stored its selection: the program is to end.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The picture's clicks and its cursor.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectHandlers();
    void createShortcuts();

    void FormClose();
    void ComboBox_raspDropDown();
    void Button_rasp_viborClick();
    void Button_del_raspClick();
    void Button_save_loadClick();
    void Button_AddClick();
    void Button1smotrClick();
    void Button_rasp_leftClick();
    void Button_rasp_rightClick();
    void Label3Click();
    void Button_exitClick();
    void Button_glob_godClick();
    void Button_hoursClick();
    // "График смен": one window, raised when it is open already.
    void Button_chartClick();
    // The open chart shows the store as it now is.
    void reloadChart();
    // "Часы и норма" of the schedule in the year, in a window of its own.
    void openHoursWindow(ScheduleEntry entry, int year);
    // The picture shows the slot's schedule as another window stored it: its days, and its
    // holidays as its calendar now stored gives them.
    void redrawIfShown(std::uint16_t slot);
    // A damaged hours file is told, and the schedule shown without hours.
    ScheduleHours hoursOf(const ScheduleEntry& entry, const rasprec& schedule);
    DayChanges dayChangesOf(const ScheduleEntry& entry, const rasprec& schedule);
    ScheduleCalendar calendarOf(const ScheduleEntry& entry, const rasprec& schedule);
    // Shows the message unless it is the one last shown; no message forgets the last.
    void tellOnce(const std::optional<std::string>& fault, std::string& lastShown);

    // BuildView for the selected schedule, month and year, unless the list is empty.
    void showSelectedView();
    // A blank picture, on which nothing can be clicked.
    void showBlank();
    // Draws the shown schedule and month again, after a click changed them.
    void redrawShown();
    // A view that cannot be drawn leaves a blank picture, never one of another schedule or month.
    void drawView(const ScheduleEntry& entry, int monthIndex, int year);
    void showView(const ShownView& view);

    void pictureClicked(QPoint point, QPoint globalPoint);
    void dayClicked(TDateTime date, QPoint globalPoint);
    // The name of the holiday that the shown picture marks on the day; empty for none.
    QString holidayOn(TDateTime date) const;
    void severalDaysClicked(TDateTime date);
    void titleClicked(QPoint globalPoint);
    void renameSchedule();
    void editSchedule();
    void shiftCycle();
    void copySchedule();
    void makeBrigades();
    // "Календарь-файл в папке…": the folder chosen, and every listed schedule's file written.
    void chooseCalendarFolder();
    void stopCalendarFolder();
    // Every change of a schedule passes here, so that its calendar file follows it.
    void keepCalendarFilesCurrent();
    void setReminders();
    // Selects the listed schedule in the slot and shows it.
    void selectSlot(int slot);
    void legendLineClicked(int mode, QPoint globalPoint);
    void renameMode(int mode);
    void recolorMode(int mode);
    void chooseWorkingTime(int mode);
    void absenceLineClicked(Absence absence, QPoint globalPoint);
    void recolorAbsence(Absence absence);
    // Stores the absence's colour in the settings, and every open view shows it.
    void setAbsenceColor(Absence absence, TColor color);
    // The picture, the open year windows and the chart show the absences in the colours kept.
    void showAbsenceColors();
    // Stores the mode's working time with the schedule's other hours as stored, asking first
    // whether to replace a damaged hours file; the hours now stored, nullopt when the user kept
    // the damaged file.
    std::optional<ScheduleHours> storeWorkingTime(int mode, const WorkingTimeChoice& choice);
    // The open year windows of the slot's schedule show its hours as now stored.
    void showHoursInYearWindows(std::uint16_t slot, const ScheduleHours& hours);
    void forgetClosedYearWindows();
    // The change just written through the shown schedule's entry as it was before.
    void recordChange(const ScheduleEntry& written, UndoableChange change);
    void undoLastChange();
    void redoLastChange();
    // What undoing or redoing wrote is shown; a change that its target no longer holds is told
    // with the refusal and the store shown as it now is.
    void replayChange(std::optional<ScheduleEntry> (UndoHistory::*replay)(),
                      const std::optional<std::string>& name, const QString& refusal);
    // The list, the picture and the open windows of the schedule show it as now stored.
    void showStoredSchedule(const ScheduleEntry& stored);
    void showStoredInOpenWindows(ScheduleEntry stored);
    void updatePictureCursor(QPoint point);
    void showPictureToolTip(const QHelpEvent& event);
    // Stores the change of the days through storeDayChanges: every day change of the window
    // passes here.
    void changeDays(TDateTime first, TDateTime last, const DayMark& mark);
    void stepShownMonth(int months);
    // The month and year of the clock's today in the month list and the spinner.
    void chooseTodaysMonth();
    void showTodaysMonth();
    QString companionPath(const QString& baseName) const;
    bool companionExists(const QString& baseName);
    template <typename Handler> void guarded(Handler&& handler);
    // As guarded, for a write that names a schedule.
    template <typename Write> void guardedWrite(Write&& write);
    // Tells that another program changed the list, and shows it anew.
    void reloadChangedList();
    // The list read anew with the same item selected, and its schedule shown.
    void showListAnew();
    void reloadListKeepingPosition();
    // The listed schedule at the position, as the user sees it.
    ScheduleEntry listedEntry(int position) const;

    std::unique_ptr<Ui::MainWindow> ui;
    Dialogs& dialogs;
    Shell& shell;
    TodayFunction today;
    SettingsFile settings;
    ScheduleStore store;
    KeptChanges keptChanges;
    KeptCalendar keptCalendar;
    // As the settings file gave them when the list was last read, and as recoloured since.
    AbsenceColors absenceColors = defaultAbsenceColors();
    QString companionDirectory;
    CalendarFolder calendarFolder;
    // Where the year windows' save dialogs start, for the whole run.
    RecentFolder saveFolder;

    std::array<ScheduleEntry, kSlotCount> ScheduleTable{};
    // What the picture shows; nothing before the first drawing and after a delete.
    std::optional<ShownView> pictureView;
    // The year windows opened, with the slot of the schedule that each shows.
    std::vector<std::pair<std::uint16_t, QPointer<YearWindow>>> yearWindows;
    QPointer<ChartWindow> chartWindow;
    std::vector<QPointer<HoursNormWindow>> hoursWindows;
    UndoHistory undoHistory;
    // The damaged-file messages last shown, so that each appears once while its schedule is shown.
    std::string lastChangesFault;
    std::string lastCalendarFault;
    bool NeedsRefresh = false;
    bool NoSchedules = false;
};
