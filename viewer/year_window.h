#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <platform/dialogs.h>
#include <platform/recent_folder.h>
#include <store/absence_colors.h>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/production_calendar.h>
#include <store/records.h>
#include <store/working_times.h>
#include <viewer/calendar/year_view.h>

class QCheckBox;
class QPushButton;
class YearPageBox;

// The whole year of one schedule at a glance. The window holds the schedule, its day changes, its
// production calendar and its hours as read when it opened; each year shown is computed from them
// (computeYear) and drawn by the one routine that also serves the printer, the PDF and the PNG
// (drawYearPage). Today is marked on the screen, and on paper and in the files only when
// CheckBox_today asks for it.
class YearWindow : public QWidget {
    Q_OBJECT
public:
    // Throws like computeYear when the schedule or the year cannot be shown. The save dialogs
    // start in the folder, which the viewer's year windows share. Home goes back to the year of
    // the clock's today.
    YearWindow(
        Dialogs& dialogs, RecentFolder& folder, TodayFunction today, QString name,
        const rasprec& schedule, DayChanges changes, int year,
        std::shared_ptr<const ProductionCalendar> calendar = std::make_shared<ProductionCalendar>(),
        ScheduleHours hours = {}, const AbsenceColors& absenceColors = defaultAbsenceColors(),
        QWidget* parent = nullptr);

    // Shows the year again with the schedule's hours as now stored.
    void setHours(const ScheduleHours& stored);
    // Shows the year again with the schedule as now stored.
    void setSchedule(QString storedName, const rasprec& stored, DayChanges storedChanges,
                     const ScheduleHours& storedHours);
    // Shows the year again with the absences in these colours.
    void setAbsenceColors(const AbsenceColors& colors);

    const YearView& shownYear() const { return view; }
    // The year shown with today marked, as the screen shows it.
    YearView onScreen() const;
    // What the printer and the files get.
    YearView onPaper() const;

Q_SIGNALS:
    // "часы и норма…": the hours of the year shown are asked for.
    void hoursAsked(int year);

private:
    void createControls();
    void createShortcuts();
    void showYear(int year);
    void showTodaysYear();

    void Button_year_leftClick();
    void Button_year_rightClick();
    void Button_printClick();
    void Button_save_pdfClick();
    void Button_save_pictureClick();
    void Button_hoursClick();

    QString askFileName(const QString& caption, const QString& suffix, const QString& filter);
    template <typename Handler> void guarded(Handler&& handler);

    Dialogs& dialogs;
    RecentFolder& folder;
    TodayFunction today;
    QString name;
    rasprec schedule;
    DayChanges changes;
    // Holds the names of the holidays that the view shows.
    std::shared_ptr<const ProductionCalendar> calendar;
    ScheduleHours hours;
    AbsenceColors absenceColors;
    YearView view;

    YearPageBox* Img_year = nullptr;
    QPushButton* Button_year_left = nullptr;
    QPushButton* Button_year_right = nullptr;
    QPushButton* Button_print = nullptr;
    QPushButton* Button_save_pdf = nullptr;
    QPushButton* Button_save_picture = nullptr;
    QPushButton* Button_hours = nullptr;
    QCheckBox* CheckBox_today = nullptr;
    QPushButton* Button_close = nullptr;
};
