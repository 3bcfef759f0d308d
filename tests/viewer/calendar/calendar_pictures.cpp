// Draws the calendar of a few schedules and a year page into PNG files of the given directory, for
// a look by eye.
#include "view_test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <optional>
#include <platform/canvas.h>
#include <tuple>
#include <utility>
#include <viewer/calendar/calendar_drawing.h>
#include <viewer/calendar/view.h>
#include <viewer/calendar/year_page.h>

namespace {

// A picture with its canvas, whose state lasts from one drawing to the next.
struct Picture {
    Picture() : image(kPictureWidth, kPictureHeight, QImage::Format_RGB32), canvas(image) {}
    // Declared before `canvas`, which is built on it, since members are initialised in order of
    // declaration.
    QImage image;
    Canvas canvas;
};

// Computes the view, adds the marks for today and the holidays, then draws and saves. Marks must
// be set on the view before DrawView. The caller's picture is drawn over and its canvas state
// carries on, so the order of calls that share a Picture is part of what the files show. A file
// that cannot be written is named on stderr and the run goes on.
void drawTo(const QString& path, Picture& picture, const rasprec& schedule, const QString& name,
            int month, int year, const DayChanges& changes = DayChanges(),
            std::optional<TDateTime> today = std::nullopt, bool withHolidays = false) {
    ris view = computeView(schedule, changes, name, month, year);
    if (today)
        markToday(view, *today);
    // Block 1 is the chosen month and block 2 the one after it, so this flag fits only a call with
    // month 1.
    if (withHolidays) {
        // The new year's holidays and Defender's Day of the shown January and February.
        markHolidays(view.blocks[1].model, {1, 2, 3, 4, 5, 6, 7, 8}, "Новогодние каникулы");
        markHolidays(view.blocks[2].model, {23}, "День защитника Отечества");
        view.lawHolidays = true;
    }
    DrawView(picture.canvas, view);
    // The format follows from the path's suffix, here .png.
    if (!picture.image.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before text can be painted.
    QGuiApplication app(argc, argv);
    // Without an argument the files go to the current directory.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    Picture picture;

    const rasprec worked =
        makeSchedule(EncodeDate(2010, 3, 1), {1, 1, 2, 3}, numberedModes(3, "режим "));
    drawTo(out.filePath(QStringLiteral("worked-first.png")), picture, worked,
           QStringLiteral("Бригада 1"), 5, 2010);
    // The same view once more into the same picture: the two files can differ only through state
    // left in the canvas.
    drawTo(out.filePath(QStringLiteral("worked-again.png")), picture, worked,
           QStringLiteral("Бригада 1"), 5, 2010);

    // Eight days in the cycle for seven modes, as mode 7 takes the last two.
    rasprec seven =
        makeSchedule(EncodeDate(2010, 3, 1), {1, 2, 3, 4, 5, 6, 7, 7}, numberedModes(7));
    const char* const names[] = {"с 8.00 до 17.00",   "с 20.00 до 8.00", "выходной", "отсыпной",
                                 "смена с 8 до 17ч.", "с 9.00 до 18.00", "отпуск"};
    // Only the names change; each mode keeps its colour from numberedModes. Index k holds mode k +
    // 1.
    for (std::size_t k = 0; k < 7; ++k)
        seven.modes[k] = makeMode(names[k], seven.modes[k].color);
    drawTo(out.filePath(QStringLiteral("seven-modes.png")), picture, seven,
           QStringLiteral("Котельная №2, дежурные"), 8, 2010);

    // A new canvas that has drawn nothing yet, to set beside seven-modes.png, which was drawn
    // after the worked example.
    Picture fresh;
    drawTo(out.filePath(QStringLiteral("seven-modes-first.png")), fresh, seven,
           QStringLiteral("Котельная №2, дежурные"), 8, 2010);

    // As a screen of device pixel ratio 2 shows them.
    Picture sharp;
    // Set once, before the first drawing; the files with "ratio2" in their names are drawn through
    // this picture.
    sharp.canvas.setDevicePixelRatio(2);
    drawTo(out.filePath(QStringLiteral("worked-ratio2-first.png")), sharp, worked,
           QStringLiteral("Бригада 1"), 5, 2010);
    drawTo(out.filePath(QStringLiteral("seven-modes-ratio2.png")), sharp, seven,
           QStringLiteral("Котельная №2, дежурные"), 1, 9999);

    // The changes lie in May and June 2010, so a view of May shows them all. They use modes 2 and
    // 3, which both the worked schedule and the seven-mode one have.
    DayChanges monthChanges;
    monthChanges.set(EncodeDate(2010, 5, 14), 3);
    monthChanges.set(EncodeDate(2010, 5, 3), kNoMode);
    for (int day = 20; day <= 26; ++day)
        monthChanges.set(EncodeDate(2010, 6, day), 2);
    drawTo(out.filePath(QStringLiteral("worked-changed.png")), picture, worked,
           QStringLiteral("Бригада 1"), 5, 2010, monthChanges);
    drawTo(out.filePath(QStringLiteral("seven-modes-changed-ratio2.png")), sharp, seven,
           QStringLiteral("Котельная №2, дежурные"), 5, 2010, monthChanges);
    // Dark modes beside light ones, a changed day and today.
    const rasprec dark = makeSchedule(EncodeDate(2026, 12, 1), {1, 2, 3, 4, 5},
                                      {{"в день", makeColor(250, 200, 40)},
                                       {"в ночь", makeColor(30, 60, 230)},
                                       {"отсыпной", makeColor(10, 10, 120)},
                                       {"выходной", makeColor(0, 0, 0)},
                                       {"учёба", makeColor(128, 0, 0)}});
    DayChanges darkChanges;
    darkChanges.set(EncodeDate(2027, 1, 20), 3);
    darkChanges.set(EncodeDate(2027, 1, 21), kNoMode);
    // 14 January is an unchanged day: 44 days after the start, 44 % 5 = 4, so mode 5. The 20th is
    // changed to mode 3, the 21st has no mode, and the 22nd is unchanged again: 52 % 5 = 2, so
    // mode 3.
    for (const int day : {14, 20, 21, 22}) {
        const QString suffix = QString::number(day) + QStringLiteral(".png");
        drawTo(out.filePath(QStringLiteral("dark-today-") + suffix), picture, dark,
               QStringLiteral("Бригада 1"), 1, 2027, darkChanges, EncodeDate(2027, 1, day));
        drawTo(out.filePath(QStringLiteral("dark-today-ratio2-") + suffix), sharp, dark,
               QStringLiteral("Бригада 1"), 1, 2027, darkChanges, EncodeDate(2027, 1, day));
    }
    // Adds a changed day that is also a holiday, 3 January. Today, the 5th, falls among the
    // holidays too, so the marks meet within one week or so of the picture.
    DayChanges holidayChanges = darkChanges;
    holidayChanges.set(EncodeDate(2027, 1, 3), 1);
    drawTo(out.filePath(QStringLiteral("dark-holidays.png")), picture, dark,
           QStringLiteral("Бригада 1"), 1, 2027, holidayChanges, EncodeDate(2027, 1, 5), true);
    drawTo(out.filePath(QStringLiteral("dark-holidays-ratio2.png")), sharp, dark,
           QStringLiteral("Бригада 1"), 1, 2027, holidayChanges, EncodeDate(2027, 1, 5), true);
    drawTo(out.filePath(QStringLiteral("seven-modes-holidays-ratio2.png")), sharp, seven,
           QStringLiteral("Котельная №2, дежурные"), 1, 2027, holidayChanges, std::nullopt, true);

    // Seven modes, a week of leave without a mode, and a few swapped shifts.
    DayChanges changes;
    for (int day = 12; day < 19; ++day)
        changes.set(EncodeDate(2027, 7, day), kNoMode);
    changes.set(EncodeDate(2027, 3, 3), 2);
    changes.set(EncodeDate(2027, 10, 20), 7);
    YearView year = computeYear(seven, changes, 2027, "Котельная №2, дежурные");
    markToday(year, EncodeDate(2027, 7, 7));
    // Copied after markToday, so both years show 7 July as today, while the holidays stay out of
    // `year`.
    YearView holidays = year;
    markHolidays(holidays.months[0].model, {1, 2, 3, 4, 5, 6, 7, 8}, "Новогодние каникулы");
    markHolidays(holidays.months[4].model, {1, 9}, "Праздник Весны и Труда");
    // Set by hand to match the days marked above: 8 in January and 2 in May.
    holidays.holidays = 10;
    holidays.lawHolidays = true;
    // Pointers to the views keep the tuples from copying whole years.
    for (const auto& [look, fileName, shown] :
         {std::tuple(YearPageLook::Screen, "year-page.png", &year),
          std::tuple(YearPageLook::Paper, "year-page-paper.png", &year),
          std::tuple(YearPageLook::Screen, "year-page-holidays.png", &holidays)}) {
        QImage page(1782, 1260, QImage::Format_RGB32);
        QPainter painter(&page);
        drawYearPage(painter, QRectF(page.rect()), QStringLiteral("Котельная №2, дежурные"), *shown,
                     look);
        // The painter has to finish with the image before it is saved.
        painter.end();
        if (!page.save(out.filePath(QString::fromLatin1(fileName))))
            std::fprintf(stderr, "cannot write %s\n", fileName);
    }
    return 0;
}
