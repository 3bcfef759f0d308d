/*
 * Drives the hours-and-norm window as a user would, with clicks and key presses, and compares what
 * it shows, stores, exports and draws with figures worked out apart from it. A schedule with its
 * hours goes into a temporary store first, then a main window is opened on that store and the
 * hours window is found among its children. Expected figures come from the store's own functions
 * on the same input, with literal numbers beside them as an anchor. Answers to dialogs are set
 * before the click that needs them, and messages, questions and errors are read back from the same
 * dialogs object.
 */
#include "viewer_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <platform/palette.h>
#include <platform/production_calendar_loader.h>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <platform/up_down.h>
#include <store/hours.h>
#include <store/production_calendar.h>
#include <store/schedule_store.h>
#include <support/pdf_tools.h>
#include <support/pixels.h>
#include <support/print_qstring.h>
#include <support/test_files.h>
#include <support/window_look_checks.h>
#include <viewer/calendar/hours_page.h>
#include <viewer/hours_norm_window.h>
#include <viewer/year_window.h>

namespace {

// The window titles, the suggested CSV name and the PDF heading below spell this name out again,
// so a change here must be made there too.
const QString kName = QStringLiteral("Бригада 1");

// Day, night, the day after the night, a day off, from 1 January 2026.
rasprec rota() {
    // Modes are numbered from 1 in the order of the names, so mode 1 is "день" and its working
    // time is at index 0 of the hours' modes.
    return makeSchedule(EncodeDate(2026, 1, 1), {1, 2, 3, 4},
                        {{"день", modeColor(1)},
                         {"ночь", modeColor(2)},
                         {"отсыпной", modeColor(3)},
                         {"выходной", modeColor(4)}});
}

// Only the first two modes get working times; the other two stay without any. The country, the
// week and the period keep their defaults, and the tests count on these being Russia, 40 hours and
// the first item of the period list.
ScheduleHours rotaHours() {
    ScheduleHours hours;
    // Times are minutes from midnight: 1200 − 480 = 720 minutes, less the break of 60, leaves 660,
    // or 11 hours.
    hours.modes[0] = WorkingTime{.start = 8 * 60, .end = 20 * 60, .breakMinutes = 60};
    // The end is smaller than the start because the shift runs past midnight into the next
    // morning; it also comes to 11 hours.
    hours.modes[1] = WorkingTime{.start = 20 * 60, .end = 8 * 60, .breakMinutes = 60};
    return hours;
}

// The point is in the image's own pixels, so a position in widget coordinates has to be multiplied
// by the screen's ratio first.
TColor pixelAt(const QImage& image, QPoint point) {
    return fromQColor(image.pixelColor(point));
}

// Scans the whole image and adds each comparison as 0 or 1. The limit is strict and in the units
// of colourDistance, so a pixel at exactly that distance is not counted.
int pixelsNear(const QImage& image, TColor colour, int distance) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += colourDistance(pixelAt(image, {x, y}), colour) < distance;
    return count;
}

// Comes to 432. It is compared only with results of colourDistance, never with a difference of
// single channels.
constexpr int kNearColour = 3 * 12 * 12;

// What the hours say, apart from the form of the file they were read from.
auto settingsOf(const ScheduleHours& hours) {
    // The tuple holds copies and compares field by field, which lets one EXPECT_EQ cover all the
    // settings. A setting added to ScheduleHours must be added here as well, or these tests will
    // not notice when it is lost.
    return std::tuple(hours.modes, hours.country, hours.weekHours, hours.period);
}

// Holds the steps that the tests below share. The hours windows are children of the main window
// kept here, so a pointer to one is good only while that main window lives.
class HoursNormWindowTest : public ViewerTest {
protected:
    // Builds a new store object on the same directory at each call, so a check reads through an
    // object that no window holds and sees what was really written.
    ScheduleStore store() const { return ScheduleStore(toPath(storeDir.path())); }

    // A schedule in the store with its hours, as the user left them.
    ScheduleEntry addSchedule(const rasprec& schedule, const ScheduleHours& hours) const {
        std::optional<ScheduleEntry> entry = store().AddSchedule(
            toUtf8(kName), schedule, [](const std::string&) {}, {}, hours);
        EXPECT_TRUE(entry.has_value());
        store().readShownSchedule(*entry);
        return *entry;
    }

    // The calendar the viewer uses for the country.
    ProductionCalendar calendarOf(CalendarCountry country) const {
        // Takes the store's directory, the same one under which the calendar tests put the user's
        // own calendar files.
        return loadProductionCalendar(country, store().directory());
    }

    // The main window's "часы и норма" for the year, as the user opens it.
    HoursNormWindow* openHours(int year) {
        // The new main window is made before the assignment deletes the old one. A second call in
        // a test therefore ends the windows of the first, and pointers to them must not be used
        // again.
        main = makeMainWindow();
        main->FormActivate();
        // The year is set before the click, since the window opens for the year it finds there.
        control<UpDown>(*main, "UpDown_year")->setPosition(year);
        click(*main, "Button_hours");
        auto* window = main->findChild<HoursNormWindow*>();
        // A fatal assertion needs a function that returns void, so this one only records the
        // failure and null can still be returned. Callers check the pointer with ASSERT_NE before
        // they use it.
        EXPECT_NE(window, nullptr);
        return window;
    }

    // A table returns null for a cell that was never filled. The marker text turns that into a
    // readable mismatch instead of a crash.
    static QString cell(const HoursNormWindow& window, int row, int column) {
        const QTableWidgetItem* item =
            control<QTableWidget>(window, "hoursTable")->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }

    // Declared in the derived fixture, so it is destroyed, with its child windows, before the
    // members of the base fixture.
    std::unique_ptr<MainWindow> main;
};

// Opens the window by both ways in. The main window is set to 2026 and the year window is moved on
// to 2027, so the second title year can only be right if the year window passes its own.
TEST_F(HoursNormWindowTest, MainAndYearWindowsOpenItForTheirScheduleAndYear) {
    addSchedule(rota(), rotaHours());
    main = makeMainWindow();
    auto* button = control<QPushButton>(*main, "Button_hours");
    // The position is checked to the pixel, so moving the button in the main window means changing
    // this rectangle.
    EXPECT_EQ(button->geometry(), QRect(91, 368, 97, 25));
    EXPECT_EQ(button->text(), QStringLiteral("часы и норма"));
    // Compared with a neighbouring button rather than with fixed colours, so the two must look
    // alike whatever the palette is.
    EXPECT_EQ(button->palette(), control<QPushButton>(*main, "Button_glob_god")->palette());
    main->FormActivate();
    control<UpDown>(*main, "UpDown_year")->setPosition(2026);

    click(*main, "Button_hours");
    auto* hours = main->findChild<HoursNormWindow*>();
    ASSERT_NE(hours, nullptr);
    EXPECT_TRUE(hours->isVisible());
    EXPECT_TRUE(hours->isWindow());
    EXPECT_EQ(hours->windowTitle(), QStringLiteral("Часы и норма — Бригада 1, 2026"));
    EXPECT_EQ(settingsOf(hours->shownHours()), settingsOf(rotaHours()));
    // The spinner shows another year at once.
    control<QSpinBox>(*hours, "yearSpinner")->setValue(2025);
    EXPECT_EQ(hours->shownTable().year.year, 2025);
    EXPECT_EQ(hours->windowTitle(), QStringLiteral("Часы и норма — Бригада 1, 2025"));
    hours->close();

    click(*main, "Button_glob_god");
    auto* year = main->findChild<YearWindow*>();
    ASSERT_NE(year, nullptr);
    click(*year, "Button_year_right");
    click(*year, "Button_hours");
    // The first window is deleted only once the events have run.
    const QList<HoursNormWindow*> opened = main->findChildren<HoursNormWindow*>();
    // The closed window may still be in the list, so its length is not checked. Children are
    // listed in the order they were added, which makes the last one the window opened from the
    // year window.
    ASSERT_FALSE(opened.isEmpty());
    const HoursNormWindow* fromYear = opened.back();
    EXPECT_TRUE(fromYear->isVisible());
    EXPECT_EQ(fromYear->shownTable().year.year, 2027);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

// Every cell of the months and the year is the store's figure of that month; the norm of 2026
// at 40 hours a week is the production calendar's (1972 hours; January 120, May 151).
TEST_F(HoursNormWindowTest, TableOf2026ShowsTheStoresFiguresAgainstTheCalendarsNorm) {
    addSchedule(rota(), rotaHours());
    const HoursNormWindow* window = openHours(2026);
    ASSERT_NE(window, nullptr);
    const ProductionCalendar calendar = calendarOf(CalendarCountry::Russia);
    // The norms written out below hold only for a year with calendar data. Stopping here points to
    // the calendar as the cause, instead of leaving a failure in every row.
    ASSERT_EQ(calendar.sourceOf(2026), YearSource::Data);
    const YearFigures year = yearFiguresOf(rota(), {}, rotaHours(), calendar, 2026);

    const auto* table = control<QTableWidget>(*window, "hoursTable");
    // Twelve months and the total of the year.
    ASSERT_EQ(table->rowCount(), 13);
    // One column for the name, four for the modes, then hours, night hours, holiday hours, norm,
    // balance and the period's result: 1 + 4 + 6 = 11.
    ASSERT_EQ(table->columnCount(), 11);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("день, дн."));
    for (int row = 0; row < 13; ++row) {
        const PeriodFigures& figures =
            row < 12 ? year.months[static_cast<std::size_t>(row)] : year.total;
        // Column 0 holds the name, so a mode's number is both its column and its index in the
        // days.
        for (int mode = 1; mode <= 4; ++mode)
            EXPECT_EQ(cell(*window, row, mode), QString::number(figures.days[mode])) << row;
        EXPECT_EQ(cell(*window, row, 5), hoursNumber(figures.hours)) << row;
        EXPECT_EQ(cell(*window, row, 6), hoursNumber(figures.nightHours)) << row;
        EXPECT_EQ(cell(*window, row, 7), hoursNumber(figures.holidayHours)) << row;
        EXPECT_EQ(cell(*window, row, 8), hoursNumber(figures.normHours)) << row;
        EXPECT_EQ(cell(*window, row, 9), hoursNumber(figures.balanceHours())) << row;
    }
    EXPECT_EQ(cell(*window, 0, 0), QStringLiteral("Январь"));
    EXPECT_EQ(cell(*window, 0, 8), QStringLiteral("120"));
    EXPECT_EQ(cell(*window, 4, 8), QStringLiteral("151"));
    EXPECT_EQ(cell(*window, 12, 0), QStringLiteral("Итого за год"));
    EXPECT_EQ(cell(*window, 12, 8), QStringLiteral("1972"));
    // Each month is its own accounting period.
    EXPECT_EQ(cell(*window, 0, 10), periodResult(year.periodBalance[0]));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

// A week of leave in May 2026 gets a column of its own, after the modes': its days in May and in
// the year, every other month none; the norm beside it is May's lowered by the leave.
TEST_F(HoursNormWindowTest, WeekOfLeaveHasAColumnOfItsDays) {
    const ScheduleEntry entry = addSchedule(rota(), rotaHours());
    // Monday to Sunday with both ends counted, so seven days of leave, five of them weekdays. It
    // is stored before the window opens.
    store().setDayChanges(entry, EncodeDate(2026, 5, 18), EncodeDate(2026, 5, 24), Absence::Leave);
    const HoursNormWindow* window = openHours(2026);
    ASSERT_NE(window, nullptr);
    // Read back from the store, so the expected figures rest on the changes as they were saved.
    const DayChanges changes = store().readChanges(entry, rota());
    const YearFigures year =
        yearFiguresOf(rota(), changes, rotaHours(), calendarOf(CalendarCountry::Russia), 2026);

    const auto* table = control<QTableWidget>(*window, "hoursTable");
    // The leave column stands between the modes and the hours, which moves every later column one
    // to the right: the norm is now at 9, not 8.
    ASSERT_EQ(table->columnCount(), 12);
    EXPECT_EQ(table->horizontalHeaderItem(5)->text(), QStringLiteral("отпуск, дн."));
    EXPECT_EQ(table->horizontalHeaderItem(6)->text(), QStringLiteral("Часы"));
    for (int row = 0; row < 13; ++row)
        EXPECT_EQ(cell(*window, row, 5),
                  row == 4 || row == 12 ? QStringLiteral("7") : QStringLiteral("0"))
            << row;
    // Five working days of eight hours off May's 151.
    EXPECT_EQ(cell(*window, 4, 9), QStringLiteral("111"));
    EXPECT_EQ(cell(*window, 4, 9), hoursNumber(year.months[4].normHours));
    EXPECT_EQ(cell(*window, 12, 9), hoursNumber(year.total.normHours));
    // The mask leaves out the other flags, so a vertical alignment set along with the right one
    // does not matter.
    EXPECT_EQ(table->item(4, 5)->textAlignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

// One choice in one list: which list, how far down it, and what that must change in the stored
// hours.
struct ChoiceCase {
    const char* list;
    // Also the index expected when the window is opened again, which works only because each list
    // starts at its first item.
    int steps; // down the list from the stored setting
    // A plain function pointer, so the lambdas in the table of cases must not capture anything.
    void (*expect)(ScheduleHours&);
};

// GoogleTest finds this overload by the argument's type and uses it to name the case in a failure,
// instead of printing the bytes of the struct.
void PrintTo(const ChoiceCase& row, std::ostream* out) {
    *out << row.list << " +" << row.steps;
}

class HoursChoice : public HoursNormWindowTest, public ::testing::WithParamInterface<ChoiceCase> {};

// A choice is stored with the schedule's working times as they were, the year is computed with
// it at once, and the next window starts with it.
TEST_P(HoursChoice, IsStoredWithTheWorkingTimesAndComputedAtOnce) {
    const ChoiceCase& c = GetParam();
    const ScheduleEntry entry = addSchedule(rota(), rotaHours());
    HoursNormWindow* window = openHours(2026);
    ASSERT_NE(window, nullptr);
    auto* list = control<QComboBox>(*window, c.list);
    // Each press moves the choice by one, so two steps in the week list pass 36 on the way to 24.
    // Only the final state is checked.
    for (int step = 0; step < c.steps; ++step)
        QTest::keyClick(list, Qt::Key_Down);

    // Starts from the hours that were stored and changes one setting, so the comparison also fails
    // if the choice loses a working time or another setting.
    ScheduleHours expected = rotaHours();
    c.expect(expected);
    EXPECT_EQ(settingsOf(store().readHours(entry, rota())), settingsOf(expected));
    EXPECT_EQ(settingsOf(window->shownHours()), settingsOf(expected));
    // The calendar follows the expected country, because a choice in the calendar list changes the
    // norm as well.
    const YearFigures year =
        yearFiguresOf(rota(), {}, expected, calendarOf(expected.country), 2026);
    EXPECT_EQ(window->shownTable().year.total.normHours, year.total.normHours);
    EXPECT_EQ(window->shownTable().year.periodBalance, year.periodBalance);
    window->close();

    // This makes a new main window too, so the choice can only have come from the store.
    HoursNormWindow* again = openHours(2026);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(control<QComboBox>(*again, c.list)->currentIndex(), c.steps);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

// Each list is tried one step down and once further down. The cases go by position, so reordering
// the items of a list in the window breaks them.
INSTANTIATE_TEST_SUITE_P(
    Table, HoursChoice,
    ::testing::Values(
        ChoiceCase{"weekList", 1, [](ScheduleHours& hours) { hours.weekHours = 36; }},
        ChoiceCase{"weekList", 2, [](ScheduleHours& hours) { hours.weekHours = 24; }},
        ChoiceCase{"calendarList", 1,
                   [](ScheduleHours& hours) { hours.country = CalendarCountry::Belarus; }},
        ChoiceCase{"calendarList", 3,
                   [](ScheduleHours& hours) { hours.country = CalendarCountry::None; }},
        ChoiceCase{"periodList", 1,
                   [](ScheduleHours& hours) { hours.period = AccountingPeriod::Quarter; }},
        ChoiceCase{"periodList", 3,
                   [](ScheduleHours& hours) { hours.period = AccountingPeriod::Year; }}));

// The main window's picture shows the holidays of the calendar chosen at once.
TEST_F(HoursNormWindowTest, CalendarChosenIsTheMainPicturesAtOnce) {
    addSchedule(rota(), rotaHours());
    HoursNormWindow* window = openHours(2026);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(main->shownView().has_value());
    EXPECT_EQ(main->shownView()->calendar->country(), CalendarCountry::Russia);

    // The hours window stays open, and the main window's view is asked for again afterwards, so
    // the change must reach it without closing or reactivating anything.
    QTest::keyClick(control<QComboBox>(*window, "calendarList"), Qt::Key_Down);
    EXPECT_EQ(main->shownView()->calendar->country(), CalendarCountry::Belarus);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

// Working times set since the window opened (the legend's "Время работы…") stay as stored.
TEST_F(HoursNormWindowTest, ChoiceKeepsTheWorkingTimesSetSinceTheWindowOpened) {
    const ScheduleEntry entry = addSchedule(rota(), rotaHours());
    HoursNormWindow* window = openHours(2026);
    ASSERT_NE(window, nullptr);
    ScheduleHours setElsewhere = rotaHours();
    setElsewhere.modes[0] = WorkingTime{.start = 7 * 60, .end = 19 * 60, .breakMinutes = 30};
    // Written behind the open window, which has already read 08:00 to 20:00 with a break of 60. If
    // a choice saved the window's own copy, these newer times of 07:00 to 19:00 with a break of 30
    // would be lost.
    store().writeHours(entry, setElsewhere);

    QTest::keyClick(control<QComboBox>(*window, "weekList"), Qt::Key_Down);
    ScheduleHours expected = setElsewhere;
    expected.weekHours = 36;
    EXPECT_EQ(settingsOf(store().readHours(entry, rota())), settingsOf(expected));
    EXPECT_EQ(settingsOf(window->shownHours()), settingsOf(expected));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

// A damaged hours file is told as the window opens, which shows the year without hours; a
// choice then asks before it replaces the file, and without consent nothing is written.
TEST_F(HoursNormWindowTest, DamagedHoursFileIsReplacedOnlyWithConsent) {
    const ScheduleEntry entry = addSchedule(rota(), rotaHours());
    // The hours file of the first schedule in the store, the only one this test adds.
    const QString file = storeDir.filePath(QStringLiteral("rasp1.hrs"));
    const QByteArray damaged = QByteArrayLiteral("smenograd-hours 1\n9 08:00 20:00 60\n");
    writeFileBytes(file, damaged);
    // The steps of openHours are repeated here because the messages have to be counted between
    // setting the year and the click.
    main = makeMainWindow();
    main->FormActivate();
    control<UpDown>(*main, "UpDown_year")->setPosition(2026);
    // The calendar picture tells it too, as it draws the month.
    const qsizetype toldBefore = dialogs.messages.size();
    click(*main, "Button_hours");
    auto* window = main->findChild<HoursNormWindow*>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(dialogs.messages.size(), toldBefore + 1);
    EXPECT_TRUE(dialogs.messages.last().contains(QStringLiteral("rasp1.hrs")))
        << dialogs.messages.last().toStdString();
    // Nothing from the damaged file is used, not even a part of it: the window falls back to the
    // default settings with no working times.
    EXPECT_EQ(settingsOf(window->shownHours()), settingsOf(ScheduleHours{}));
    EXPECT_EQ(window->shownTable().year.total.hours, 0);
    auto* week = control<QComboBox>(*window, "weekList");

    dialogs.confirmAnswer = false;
    QTest::keyClick(week, Qt::Key_Down);
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("Заменить повреждённый файл?")));
    // Compared byte for byte, so even rewriting the file with the same meaning would fail.
    EXPECT_EQ(readFileBytes(file), damaged);
    // After a refusal the list must go back to the setting in use, or it would show 36 while the
    // table is computed with 40.
    EXPECT_EQ(week->currentIndex(), 0);
    EXPECT_EQ(window->shownHours().weekHours, 40);

    dialogs.confirmAnswer = true;
    // The list is back at index 0, so one press picks 36 again and not 24.
    QTest::keyClick(week, Qt::Key_Down);
    // The new file holds the defaults and the chosen week. The working times of the rota are gone,
    // since they could not be read from the damaged file.
    ScheduleHours expected;
    expected.weekHours = 36;
    EXPECT_EQ(settingsOf(store().readHours(entry, rota())), settingsOf(expected));
    EXPECT_EQ(week->currentIndex(), 1);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

// Another program changed the schedule since the window read it: nothing is stored, the user is
// told, and the window closes, so that it never shows a schedule that is no longer there.
TEST_F(HoursNormWindowTest, ChoiceAfterAnotherProgramChangedTheScheduleStoresNothing) {
    ScheduleEntry entry = addSchedule(rota(), rotaHours());
    HoursNormWindow* window = openHours(2026);
    ASSERT_NE(window, nullptr);
    store().renameMode(entry, 1, "утро");
    // Taken after the rename, so the other program's change is part of it and any difference later
    // comes from the choice alone.
    const QMap<QString, QByteArray> before = snapshot(storeDir);

    QTest::keyClick(control<QComboBox>(*window, "periodList"), Qt::Key_Down);
    EXPECT_EQ(snapshot(storeDir), before);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(
        dialogs.messages[0].startsWith(QStringLiteral("Расписание изменила другая программа")))
        << dialogs.messages[0].toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

// The country stored with the schedule, the year opened and the exact text of the note expected
// for them.
struct NoteCase {
    CalendarCountry country;
    int year;
    const char* note; // empty: none shown
};

// The country is a scoped enumeration, which has no stream output of its own, so its number is
// printed.
void PrintTo(const NoteCase& row, std::ostream* out) {
    *out << static_cast<int>(row.country) << " " << row.year;
}

class CalendarNote : public HoursNormWindowTest, public ::testing::WithParamInterface<NoteCase> {};

// A year that the calendars do not hold is known only from the law, and says so; a year the user
// added names the file it came from; a shipped year and no calendar need no note.
TEST_P(CalendarNote, TellsWhereTheYearsHolidaysComeFrom) {
    const NoteCase& c = GetParam();
    ScheduleHours hours = rotaHours();
    hours.country = c.country;
    addSchedule(rota(), hours);
    // Added in every case, not just the one for 2027, so the other cases also show that a user's
    // file for one year and country leaves the rest alone. It is in place before the window opens.
    addUserCalendar(userCalendarFolder(store().directory()), CalendarCountry::Russia,
                    std::vector<ProductionDay>{{.date = EncodeDate(2027, 1, 1),
                                                .kind = DayKind::Holiday,
                                                .holiday = "Новый год",
                                                .movedFrom = std::nullopt}},
                    "календарь-2027.xml");
    HoursNormWindow* window = openHours(c.year);
    ASSERT_NE(window, nullptr);
    const auto* note = control<QLabel>(*window, "noteLabel");
    EXPECT_EQ(note->text(), QString::fromUtf8(c.note));
    // The label must be hidden when there is nothing to say, not just left blank.
    EXPECT_EQ(note->isVisible(), *c.note != 0);
    EXPECT_EQ(window->page().note, QString::fromUtf8(c.note));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

// Russia and no calendar are both tried for 2031: the first gets the note about the law, the
// second none, so the note depends on the calendar as well as on the year.
INSTANTIATE_TEST_SUITE_P(
    Table, CalendarNote,
    ::testing::Values(NoteCase{CalendarCountry::Russia, 2026, ""},
                      NoteCase{CalendarCountry::Russia, 2031, "праздники по закону, без переносов"},
                      NoteCase{CalendarCountry::Kazakhstan, 2012,
                               "праздники по закону, без переносов"},
                      NoteCase{CalendarCountry::Russia, 2027,
                               "Календарь 2027 года — из файла «календарь-2027.xml»"},
                      NoteCase{CalendarCountry::None, 2031, ""}));

// A damaged calendar file is told; the year is shown without a calendar, as the note says, and
// another calendar can still be chosen.
TEST_F(HoursNormWindowTest, DamagedCalendarFileIsToldAndTheYearShownWithoutOne) {
    addSchedule(rota(), rotaHours());
    const std::filesystem::path folder = userCalendarFolder(store().directory());
    addUserCalendar(folder, CalendarCountry::Russia,
                    std::vector<ProductionDay>{{.date = EncodeDate(2027, 1, 1),
                                                .kind = DayKind::Holiday,
                                                .holiday = "Новый год",
                                                .movedFrom = std::nullopt}},
                    "календарь-2027.xml");
    // Overwrites whatever is in the folder, so the test does not depend on the file name under
    // which the calendar was stored.
    for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator(folder))
        writeFileBytes(fromPath(file.path()), QByteArrayLiteral("<calendar"));
    HoursNormWindow* window = openHours(2027);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(control<QLabel>(*window, "noteLabel")->text(), dialogs.errors[0]);
    // A default ProductionCalendar stands for no calendar, so the norm must be the one computed
    // without holidays.
    EXPECT_EQ(window->shownTable().year.total.normHours,
              yearFiguresOf(rota(), {}, rotaHours(), ProductionCalendar(), 2027).total.normHours);

    QTest::keyClick(control<QComboBox>(*window, "calendarList"), Qt::Key_Down);
    EXPECT_EQ(window->shownHours().country, CalendarCountry::Belarus);
    // The shipped data of Belarus ends before 2027.
    EXPECT_EQ(control<QLabel>(*window, "noteLabel")->text(), toQString(kLawHolidaysNote));
    // Still the one error from opening: choosing Belarus does not tell of the damaged Russian file
    // again.
    EXPECT_EQ(dialogs.errors.size(), 1);
}

// 8.5 hours every day against 8 a weekday, without a calendar, summed by quarters; the mode's
// name would be a formula in a spreadsheet and holds the separator and a quote.
class HoursFilesTest : public HoursNormWindowTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // passed on here.
        ASSERT_NO_FATAL_FAILURE(HoursNormWindowTest::SetUp());
        ScheduleHours hours;
        // 990 − 480 = 510 minutes without a break, or 8.5 hours. January gives 31 × 8.5 = 263.5
        // hours against 22 weekdays × 8 = 176, a balance of 87.5.
        hours.modes[0] = WorkingTime{.start = 8 * 60, .end = 16 * 60 + 30, .breakMinutes = 0};
        // Without a calendar 1 January counts as an ordinary weekday, and the holiday hours stay
        // at 0.
        hours.country = CalendarCountry::None;
        hours.period = AccountingPeriod::Quarter;
        addSchedule(makeSchedule(EncodeDate(2026, 1, 1), {1}, {{"=день; \"А\"", modeColor(1)}}),
                    hours);
        window = openHours(2026);
        // GoogleTest skips the test body after a fatal failure in SetUp, so the tests below use
        // the window without checking it again.
        ASSERT_NE(window, nullptr);
    }
    // Not owned here: it is a child of the main window and goes with it.
    HoursNormWindow* window = nullptr;
};

TEST_F(HoursFilesTest, CsvIsTheTableForARussianSpreadsheet) {
    // The answer has no extension, yet the file is read back as "часы.csv", so the window must add
    // the extension itself.
    dialogs.fileAnswers = {path(QStringLiteral("часы"))};
    click(*window, "saveCsvButton");
    ASSERT_EQ(dialogs.suggestedNames.size(), 1);
    EXPECT_EQ(QFileInfo(dialogs.suggestedNames[0]).fileName(),
              QStringLiteral("Бригада 1 — часы 2026.csv"));

    // The byte order mark tells a spreadsheet that the text is UTF-8. In the heading the
    // apostrophe keeps "=" from starting a formula, and the quotes are doubled inside a quoted
    // field because of the semicolon. The result column is filled only in quarter rows: the first
    // has 31 + 28 + 31 = 90 days, 90 × 8.5 = 765 hours and a norm of 512, so 253 over.
    const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF") +
                                QStringLiteral("Месяц;\"'=день; \"\"А\"\", дн.\";Часы;Ночные;"
                                               "Праздничные;Норма;Баланс;Итог периода\r\n"
                                               "Январь;31;263,5;0;0;176;87,5;\r\n"
                                               "Февраль;28;238;0;0;160;78;\r\n"
                                               "Март;31;263,5;0;0;176;87,5;\r\n"
                                               "I квартал;90;765;0;0;512;253;переработка 253 ч\r\n"
                                               "Апрель;30;255;0;0;176;79;\r\n"
                                               "Май;31;263,5;0;0;168;95,5;\r\n"
                                               "Июнь;30;255;0;0;176;79;\r\n"
                                               "II квартал;91;773,5;0;0;520;253,5;переработка "
                                               "253,5 ч\r\n"
                                               "Июль;31;263,5;0;0;184;79,5;\r\n"
                                               "Август;31;263,5;0;0;168;95,5;\r\n"
                                               "Сентябрь;30;255;0;0;176;79;\r\n"
                                               "III квартал;92;782;0;0;528;254;переработка 254 "
                                               "ч\r\n"
                                               "Октябрь;31;263,5;0;0;176;87,5;\r\n"
                                               "Ноябрь;30;255;0;0;168;87;\r\n"
                                               "Декабрь;31;263,5;0;0;184;79,5;\r\n"
                                               "IV квартал;92;782;0;0;528;254;переработка 254 "
                                               "ч\r\n"
                                               "Итого за год;365;3102,5;0;0;2088;1014,5;\r\n")
                                    .toUtf8();
    const QByteArray written = readFileBytes(path(QStringLiteral("часы.csv")));
    EXPECT_EQ(written, expected) << written.toStdString();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

// One A4 page on its side with real text, white, with the bars in their two colours.
TEST_F(HoursFilesTest, PdfAndPrintAreTheTableAndTheBarsOnWhitePaper) {
    dialogs.fileAnswers = {path(QStringLiteral("часы"))};
    dialogs.printAnswers = {path(QStringLiteral("печать.pdf"))};
    click(*window, "savePdfButton");
    click(*window, "printButton");
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    ASSERT_EQ(dialogs.printLayouts.size(), 1u);
    EXPECT_EQ(dialogs.printLayouts[0].pageSize().id(), QPageSize::A4);
    EXPECT_EQ(dialogs.printLayouts[0].orientation(), QPageLayout::Landscape);

    // The saved and the printed file go through the same checks, so the two ways out must give the
    // same page.
    for (const QString& pdf :
         {path(QStringLiteral("часы.pdf")), path(QStringLiteral("печать.pdf"))}) {
        // Text can be extracted only if it was drawn as text, so a page saved as a picture would
        // fail here.
        const QString text = pdfText(pdf);
        for (const char* line :
             {"Часы и норма — Бригада 1, 2026",
              "Календарь: без календаря · рабочая неделя 40 ч · учётный период: квартал",
              "Итого за год", "Декабрь", "IV квартал", "переработка 253,5 ч", "3102,5", "норма"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n"
                                                                << text.toStdString();
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        // The run of spaces is part of what pdfinfo prints, so the match depends on its column
        // layout.
        EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1"))) << info.toStdString();
        // A4 on its side in points: 297 mm is about 842 and 210 mm about 595.
        EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts (A4)"))) << info.toStdString();

        const QImage page = pdfPage(pdf, dir.path());
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(pixelAt(page, {2, 2}), kWhite);
        // The window's background colour must not reach the paper at all. The limit here is 48,
        // much narrower than the 432 used for the bars.
        EXPECT_EQ(pixelsNear(page, kBackgroundColor, 3 * 4 * 4), 0);
        // More than a thousand pixels are asked for, so a few stray ones of a similar colour do
        // not pass for bars.
        EXPECT_GT(pixelsNear(page, kHoursBarColor, kNearColour), 1000);
        EXPECT_GT(pixelsNear(page, kNormBarColor, kNearColour), 1000);
    }
}

// Each month's two bars stand where the drawing puts them, in their colours, at the screen's
// ratio (the suite runs once more at ratio 2).
TEST_F(HoursFilesTest, BarsShowEachMonthsHoursBesideItsNormAtTheScreensRatio) {
    window->resize(1000, 700);
    // Lets the layout take up the new size before the widget is grabbed and its rectangle is read.
    QApplication::processEvents();
    auto* bars = control<QWidget>(*window, "hoursBars");
    const QImage shown = bars->grab().toImage();
    const qreal ratio = bars->devicePixelRatioF();
    // The rectangles are computed from the widget's current size, the year shown and the font's
    // pixel size. They are in widget coordinates, not in the pixels of the grabbed image.
    const std::array<MonthBars, 12> places = hoursBarRects(
        QRectF(bars->rect()), window->shownTable().year, QFontInfo(bars->font()).pixelSize());
    for (std::size_t month = 0; month < 12; ++month) {
        // Turns a bar's centre into image pixels: at ratio 2 a centre of (100, 50) is read at
        // (200, 100).
        const auto centre = [ratio](const QRectF& bar) { return (bar.center() * ratio).toPoint(); };
        EXPECT_LT(colourDistance(pixelAt(shown, centre(places[month].hours)), kHoursBarColor),
                  kNearColour)
            << month;
        EXPECT_LT(colourDistance(pixelAt(shown, centre(places[month].norm)), kNormBarColor),
                  kNearColour)
            << month;
        // Every month's hours are above its norm, and a longer month's above a shorter one's.
        EXPECT_LT(places[month].hours.top(), places[month].norm.top()) << month;
    }
    // Vertical positions grow downwards, so a smaller top is a taller bar: 263.5 hours in January
    // against 238 in February.
    EXPECT_LT(places[0].hours.top(), places[1].hours.top());
}

TEST_F(HoursFilesTest, EveryTextFitsItsControl) {
    window->show();
    // Controls are looked up by object name, so a new one with text is checked only once its name
    // is added here.
    expectTextsFit(*window, {"yearLabel", "yearSpinner", "calendarLabel", "calendarList",
                             "weekLabel", "weekList", "periodLabel", "periodList", "printButton",
                             "saveCsvButton", "savePdfButton", "closeButton"});
}

} // namespace
