#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <platform/dialogs.h>
#include <platform/recent_folder.h>
#include <store/day_changes.h>
#include <store/production_calendar.h>
#include <store/records.h>
#include <store/schedule_store.h>
#include <store/working_times.h>
#include <viewer/calendar/hours_page.h>
#include <viewer/calendar/hours_table.h>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class HoursBarsBox;

// The production calendar of a country, as the programs' data and the user's added years give
// it; throws DamagedCalendarError.
using CalendarLoader = std::function<ProductionCalendar(CalendarCountry)>;

// The schedule that the window shows, as the main window read it: the entry keeps the bytes read,
// so that the settings are stored only while the slot still holds that schedule.
struct HoursSubject {
    ScheduleEntry entry;
    rasprec schedule;
    DayChanges changes;
    ScheduleHours hours; // the defaults when its file is damaged
};

// "Часы и норма": a schedule's year month by month against the norm of its production calendar
// (days of each mode and absence, hours, night and holiday hours, norm, balance), each accounting
// period's result, and bars of hours against the norm. The schedule's calendar, working week and
// accounting period are set here: each choice is stored with its hours at once and the year
// computed anew. It saves the table as CSV and prints it, or saves it as PDF, on white paper.
class HoursNormWindow : public QWidget {
    Q_OBJECT
public:
    // Throws like yearFiguresOf when the year cannot be computed.
    HoursNormWindow(Dialogs& dialogs, RecentFolder& folder, const ScheduleStore& store,
                    HoursSubject subject, CalendarLoader loadCalendar, int year,
                    QWidget* parent = nullptr);

    // Shows the schedule as now stored: its year, settings and name.
    void setSubject(HoursSubject stored);
    std::uint16_t shownSlot() const { return subject.entry.slot; }

    const HoursTable& shownTable() const { return table; }
    const ScheduleHours& shownHours() const { return subject.hours; }
    // What the printer and the PDF get.
    HoursPage page() const;

Q_SIGNALS:
    // A choice was stored with the hours of the schedule in the slot.
    void hoursStored(std::uint16_t slot);

private:
    void createControls();
    void createSettingLists();
    void createShortcuts();
    void connectHandlers();
    // The lists show the hours' settings, without counting as a choice.
    void showSettings();
    void useCalendarOf(CalendarCountry country);
    void showYear(int year);
    void fillTable();
    void showNote();

    void calendarChosen(int index);
    void weekChosen(int index);
    void periodChosen(int index);
    // Stores the hours as now kept with the change made, asking first whether to replace a
    // damaged hours file; the lists go back to the hours kept when nothing was stored.
    void storeSetting(const std::function<void(ScheduleHours&)>& change);
    // False when the user kept a damaged hours file.
    bool writeSetting(const std::function<void(ScheduleHours&)>& change);

    void printClicked();
    void saveCsvClicked();
    void savePdfClicked();
    QString askFileName(const QString& caption, const QString& suffix, const QString& filter);
    template <typename Handler> bool guarded(Handler&& handler);

    Dialogs& dialogs;
    RecentFolder& folder;
    ScheduleStore store;
    HoursSubject subject;
    QString name;
    CalendarLoader loadCalendar;
    ProductionCalendar calendar;
    // Why the calendar could not be read; empty when it was.
    QString calendarFault;
    HoursTable table;

    QSpinBox* yearSpinner = nullptr;
    QComboBox* calendarList = nullptr;
    QComboBox* weekList = nullptr;
    QComboBox* periodList = nullptr;
    QLabel* noteLabel = nullptr;
    QTableWidget* hoursTable = nullptr;
    HoursBarsBox* hoursBars = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* saveCsvButton = nullptr;
    QPushButton* savePdfButton = nullptr;
    QPushButton* closeButton = nullptr;
};
