#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <platform/dialogs.h>
#include <platform/recent_folder.h>
#include <store/absence_colors.h>
#include <store/chart_rows.h>
#include <store/dates.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <vector>
#include <viewer/calendar/chart_page.h>
#include <viewer/calendar/chart_view.h>
#include <viewer/picture_menus.h>
#include <viewer/undo_history.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class ChartBox;

// "График смен": the chosen schedules side by side, one row each and one column a day of a month,
// two weeks or a quarter, each row with its days, hours, norm and balance, and under them the
// days on which all of them are free. Which schedules and in what order is the user's choice,
// kept in the settings. A day cursor moves with the keys; a click or Enter on a cell gives the
// day menu of the calendar picture, whose change is stored through storeDayChanges. It prints
// and saves as PDF on A4 on its side.
class ChartWindow : public QWidget {
    Q_OBJECT
public:
    ChartWindow(Dialogs& dialogs, RecentFolder& folder, ScheduleStore store, SettingsFile settings,
                TodayFunction today, QWidget* parent = nullptr);

    // Reads the list, the schedules and the absences' colours again, after another window or
    // program changed them.
    void reload();

    const ChartView& shownChart() const { return view; }
    // The cursor's row among the shown rows and its date.
    int cursorRow() const { return cursor.row; }
    TDateTime cursorDate() const { return cursor.date; }
    // The title of the chart and of its page.
    QString chartTitle() const;
    // Where the chart's cells are in the window's chart box now.
    ChartGeometry shownGeometry() const;
    QWidget* chartWidget() const;

Q_SIGNALS:
    // A day of the slot's schedule was changed here.
    void daysChanged(std::uint16_t slot);
    // What a change of days here did, for the run's undo history.
    void daysMarked(const ScheduleEntry& entry, const DaysChange& change);
    // The undo keys, pressed here: the history is the main window's.
    void undoRequested();
    void redoRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ChartBox;

    // A stored schedule as the chart reads it.
    struct Loaded {
        ScheduleEntry entry;
        ChartSubject subject;
    };
    struct Cursor {
        int row = 0;
        TDateTime date = 0;
    };

    void createControls();
    QLayout* createRowChoice();
    void createShortcuts();
    void connectHandlers();
    void loadSchedules();
    std::optional<Loaded> loadSchedule(ScheduleEntry entry);
    std::shared_ptr<const ProductionCalendar> calendarOf(CalendarCountry country);
    void fillRowList();
    void rowsRearranged();
    void moveChosenRow(int by);
    void showChart();

    void stepPeriod(int periods);
    void moveCursor(int rows, int days);
    void goToday();
    void moveTo(TDateTime date);
    void keepCursorInSight();
    void openCursorMenu();
    void cellClicked(ChartSpot spot, QPoint globalPoint);
    void dayMenu(const Loaded& shown, TDateTime date, QPoint globalPoint);
    void changeDays(const Loaded& shown, TDateTime first, TDateTime last, const DayMark& mark);
    void showFreeDays();
    void printClicked();
    void savePdfClicked();
    // The loaded schedules of the shown rows, in their order.
    std::vector<const Loaded*> shownSchedules() const;
    ChartSpan chosenSpan() const;
    template <typename Handler> void guarded(Handler&& handler);

    Dialogs& dialogs;
    RecentFolder& folder;
    ScheduleStore store;
    SettingsFile settings;
    TodayFunction today;
    AbsenceColors absenceColors = defaultAbsenceColors();
    std::vector<Loaded> loaded;
    std::vector<ChartRowChoice> rows;
    std::map<CalendarCountry, std::shared_ptr<const ProductionCalendar>> calendars;
    ChartView view;
    Cursor cursor;

    QComboBox* spanList = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* todayButton = nullptr;
    QLabel* periodLabel = nullptr;
    QCheckBox* hoursCheck = nullptr;
    QListWidget* rowList = nullptr;
    QPushButton* upButton = nullptr;
    QPushButton* downButton = nullptr;
    QPushButton* freeDaysButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* savePdfButton = nullptr;
    QPushButton* closeButton = nullptr;
    QScrollArea* chartScroll = nullptr;
    ChartBox* chartBox = nullptr;
};
