#include "view_test_support.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QtMath>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <platform/palette.h>
#include <platform/qt_color.h>
#include <set>
#include <store/production_calendar.h>
#include <store/texts.h>
#include <support/palette_colours.h>
#include <utility>
#include <viewer/calendar/year_page.h>

namespace {

struct NumberColourCase {
    TColor cell;
    TColor number;
};

void PrintTo(const NumberColourCase& row, std::ostream* out) {
    *out << redOf(row.cell) << ',' << greenOf(row.cell) << ',' << blueOf(row.cell);
}

class DayNumberColour : public ::testing::TestWithParam<NumberColourCase> {};

// The text colour stays on light and middle colours; white takes over where it reads better.
TEST_P(DayNumberColour, IsTheOneThatReadsBetterOnTheCell) {
    EXPECT_EQ(dayNumberColor(GetParam().cell), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DayNumberColour,
    ::testing::Values(NumberColourCase{kWhite, kTextColor},
                      NumberColourCase{kBackgroundColor, kTextColor},
                      NumberColourCase{makeColor(250, 200, 40), kTextColor}, // yellow
                      NumberColourCase{makeColor(0, 255, 0), kTextColor},    // green
                      NumberColourCase{makeColor(140, 140, 140), kTextColor},
                      NumberColourCase{makeColor(0, 0, 0), kWhite},
                      NumberColourCase{makeColor(10, 10, 120), kWhite}, // navy
                      NumberColourCase{makeColor(0, 0, 255), kWhite},   // blue
                      NumberColourCase{makeColor(110, 110, 110), kWhite},
                      NumberColourCase{makeColor(128, 0, 0), kWhite}));

// Twelve months of six rows at most, none over another, all on the page.
TEST(YearPage, DayCellsLieInsideThePageWithoutOverlapping) {
    const YearView view = computeYear(oneDaySchedule(), {}, 2028, "Бригада 1");
    std::vector<QRectF> cells;
    for (int month = 1; month <= 12; ++month)
        for (const CalendarDay& day : view.months[static_cast<std::size_t>(month - 1)].model.days)
            cells.push_back(dayCellRect(view, month, day.day));
    const QRectF page(0, 0, kYearPageWidth, kYearPageHeight);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_TRUE(page.contains(cells[i])) << i;
        for (std::size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_FALSE(cells[i].intersects(cells[j])) << i << ' ' << j;
    }
}

// Keeps every text drawn on it, with the font it was drawn in; draws nothing.
class TextRecorder : public QPaintDevice, public QPaintEngine {
public:
    struct Drawn {
        QString text;
        double width; // in the painter's units
    };
    std::vector<Drawn> texts;

    QPaintEngine* paintEngine() const override { return const_cast<TextRecorder*>(this); }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return User; }
    void drawTextItem(const QPointF&, const QTextItem& item) override {
        texts.push_back({item.text(), QFontMetricsF(item.font()).horizontalAdvance(item.text())});
    }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return static_cast<int>(kYearPageWidth);
        case PdmHeight:
            return static_cast<int>(kYearPageHeight);
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 96;
        }
    }
};

// A legend line too long for its column gives up letters of the name, never its count.
TEST(YearPage, LegendLinesKeepTheirCountsAndFitTheirRoom) {
    const YearView view =
        computeYear(sixteenDaysSevenLongNames(EncodeDate(2027, 1, 1)), {}, 2027, "Бригада 1");
    TextRecorder recorder;
    {
        QPainter painter(&recorder);
        drawYearPage(painter, QRectF(0, 0, kYearPageWidth, kYearPageHeight),
                     QStringLiteral("Бригада 1"), view, YearPageLook::Screen);
    }
    // The swatch, as wide as a day cell, comes first.
    const double textRoom = legendLineRect(0).width() - dayCellRect(view, 1, 1).width();
    static const QRegularExpression countAtTheEnd(QStringLiteral(" — \\d+ дн\\.$"));
    int legendLines = 0;
    for (const TextRecorder::Drawn& drawn : recorder.texts) {
        if (!drawn.text.contains(QStringLiteral(" дн.")))
            continue;
        ++legendLines;
        const std::string shown = drawn.text.toStdString();
        EXPECT_TRUE(countAtTheEnd.match(drawn.text).hasMatch()) << shown;
        EXPECT_LE(drawn.width, textRoom) << shown;
        if (drawn.text.contains(QStringLiteral("смена"))) {
            EXPECT_TRUE(drawn.text.contains(QStringLiteral("…"))) << shown;
        }
    }
    EXPECT_EQ(legendLines, 8); // seven modes and the changed days
}

// The legend texts drawn on the page that count days.
QStringList countingLegendTexts(const YearView& view) {
    TextRecorder recorder;
    {
        QPainter painter(&recorder);
        drawYearPage(painter, QRectF(0, 0, kYearPageWidth, kYearPageHeight),
                     QStringLiteral("Бригада 1"), view, YearPageLook::Screen);
    }
    QStringList texts;
    for (const TextRecorder::Drawn& drawn : recorder.texts)
        if (drawn.text.contains(QStringLiteral(" дн.")))
            texts << drawn.text;
    return texts;
}

// A mode with a working time gives its hours beside its days, decimals only where there are
// some; the others, "без режима" and the changed days keep their days alone.
TEST(YearPage, LegendGivesTheHoursOfModesWithAWorkingTime) {
    ScheduleHours hours;
    hours.modes[0] = WorkingTime{.start = 8 * 60, .end = 20 * 60, .breakMinutes = 60};
    hours.modes[1] = WorkingTime{.start = 8 * 60, .end = 16 * 60 + 15};
    DayChanges changes;
    changes.set(EncodeDate(2027, 3, 3), kNoMode);
    const YearView view = computeYear(sixteenDaysSevenModes(EncodeDate(2027, 1, 1)), changes, 2027,
                                      "Бригада 1", hours);
    const QStringList texts = countingLegendTexts(view);
    ASSERT_EQ(texts.size(), 9);
    EXPECT_EQ(texts[0], QStringLiteral("режим1 — 68 дн., 748 ч"));
    EXPECT_EQ(texts[1], QStringLiteral("режим2 — 46 дн., 379,5 ч"));
    EXPECT_EQ(texts[2], QStringLiteral("режим3 — 46 дн."));
    EXPECT_EQ(texts[7], QStringLiteral("без режима — 1 дн."));
    EXPECT_EQ(texts[8], QStringLiteral("изменённые дни — 1 дн."));
}

// Mode names that fill their 50 bytes are cut short in the legend, not drawn over the next column.
TEST(YearPage, LongModeNamesStayInTheirLegendColumn) {
    constexpr double scale = 2;
    const YearView view =
        computeYear(sixteenDaysSevenLongNames(EncodeDate(2027, 1, 1)), {}, 2027, "Бригада 1");
    QImage page((QSizeF(kYearPageWidth, kYearPageHeight) * scale).toSize(), QImage::Format_RGB32);
    {
        QPainter painter(&page);
        drawYearPage(painter, QRectF(page.rect()), QStringLiteral("Бригада 1"), view,
                     YearPageLook::Screen);
    }
    for (int line = 0; line < 7; ++line) {
        if (line % 3 == 2)
            continue; // the last column has the margin to its right
        const QRectF box = legendLineRect(line);
        const QRectF gap(box.right(), box.top(), legendLineRect(line + 1).left() - box.right(),
                         box.height());
        int inked = 0;
        for (int y = qCeil(gap.top() * scale); y < gap.bottom() * scale; ++y)
            for (int x = qCeil(gap.left() * scale); x + 1 < gap.right() * scale; ++x)
                inked += colourDistance(fromQColor(page.pixelColor(x, y)), kBackgroundColor) > 0;
        EXPECT_EQ(inked, 0) << "legend line " << line;
    }
}

// The colour of the pixel that holds the point.
TColor colourAt(const QImage& image, QPointF point) {
    return fromQColor(image.pixelColor(qFloor(point.x()), qFloor(point.y())));
}

// The page at one pixel to the unit.
QImage pageImage(const YearView& view) {
    QImage page(static_cast<int>(kYearPageWidth), static_cast<int>(kYearPageHeight),
                QImage::Format_RGB32);
    QPainter painter(&page);
    drawYearPage(painter, QRectF(page.rect()), QStringLiteral("Бригада 1"), view,
                 YearPageLook::Screen);
    return page;
}

// Today's page differs from the unmarked one only along the inside of today's cell (smoothed
// edges allowed), leaving the number in the middle as it was; the frame is in the number's
// colour.
void expectOnlyTodaysFrameDiffers(const QImage& unmarked, const QImage& marked, const QRectF& cell,
                                  TColor ink) {
    ASSERT_EQ(unmarked.size(), marked.size());
    const QRect reach = cell.adjusted(-1, -1, 1, 1).toAlignedRect();
    const double untouched = kTodayFrameUnits + 1;
    const QRectF middle = cell.adjusted(untouched, untouched, -untouched, -untouched);
    const auto rowBytes = static_cast<std::size_t>(unmarked.bytesPerLine());
    int differing = 0;
    for (int y = 0; y < unmarked.height(); ++y) {
        if (y < reach.top() || y > reach.bottom()) {
            ASSERT_EQ(std::memcmp(unmarked.constScanLine(y), marked.constScanLine(y), rowBytes), 0)
                << "row " << y;
            continue;
        }
        for (int x = 0; x < unmarked.width(); ++x) {
            const bool differs = unmarked.pixel(x, y) != marked.pixel(x, y);
            differing += differs;
            if (!reach.contains(x, y) || middle.contains(QPointF(x + 0.5, y + 0.5))) {
                ASSERT_FALSE(differs) << x << ',' << y;
            }
        }
    }
    EXPECT_GT(differing, 2 * (cell.width() + cell.height()));
    const double half = kTodayFrameUnits / 2;
    for (const QPointF point : {QPointF(cell.left() + half, cell.center().y()),
                                QPointF(cell.right() - half, cell.center().y()),
                                QPointF(cell.center().x(), cell.top() + half),
                                QPointF(cell.center().x(), cell.bottom() - half)}) {
        EXPECT_LT(colourDistance(colourAt(marked, point), ink), 3 * 4 * 4)
            << point.x() << ',' << point.y();
    }
}

// From 1 January 2027, the first mode on the 17th.
const rasprec kSevenModes = sixteenDaysSevenModes(EncodeDate(2027, 1, 1));
const TDateTime kSeventeenth = EncodeDate(2027, 1, 17);

// Today on a day of every colour of the palette.
TEST(YearPage, TodayIsFramedInTheNumbersColourOverThePalette) {
    YearView view = computeYear(kSevenModes, {}, 2027, "Бригада 1");
    ASSERT_EQ(view.months[0].model.days[16].mode.mode, 1);
    const QRectF cell = dayCellRect(view, 1, 17);
    for (const TColor colour : paletteColours()) {
        SCOPED_TRACE(testing::Message()
                     << redOf(colour) << ',' << greenOf(colour) << ',' << blueOf(colour));
        view.modes[0].color = colour;
        YearView marked = view;
        markToday(marked, kSeventeenth);
        expectOnlyTodaysFrameDiffers(pageImage(view), pageImage(marked), cell,
                                     readableTextColor(colour, kTextColor));
        if (HasFatalFailure())
            return;
    }
}

// A day without a mode keeps its outline under the frame, a changed day its triangle.
TEST(YearPage, TodayWithoutAModeOrChangedIsFramedToo) {
    DayChanges changes;
    changes.set(EncodeDate(2027, 2, 3), kNoMode);
    changes.set(EncodeDate(2027, 12, 31), 2);
    const YearView view = computeYear(kSevenModes, changes, 2027, "Бригада 1");
    const QImage unmarked = pageImage(view);
    struct Case {
        int month;
        int day;
        TColor ink;
    };
    for (const Case& c :
         {Case{2, 3, kTextColor}, Case{12, 31, readableTextColor(modeColor(2), kTextColor)}}) {
        SCOPED_TRACE(testing::Message() << c.month << '/' << c.day);
        YearView marked = view;
        markToday(marked, EncodeDate(2027, c.month, c.day));
        const QImage page = pageImage(marked);
        const QRectF cell = dayCellRect(view, c.month, c.day);
        expectOnlyTodaysFrameDiffers(unmarked, page, cell, c.ink);
        // The triangle's corner and the outline's middle stay in the number's colour.
        const QPointF inside = c.day == 31 ? cell.topRight() + QPointF(-4, 4)
                                           : QPointF(cell.left() + 0.5, cell.center().y());
        EXPECT_LT(colourDistance(colourAt(page, inside), c.ink), 3 * 4 * 4);
    }
}

// Only the day of the year shown is marked; a page without it is the same, byte for byte.
TEST(YearPage, TodayIsMarkedOnlyInItsYear) {
    struct Case {
        TDateTime today;
        int month; // 0: none
        int day;
    };
    const YearView view = computeYear(kSevenModes, {}, 2027, "Бригада 1");
    const QImage unmarked = pageImage(view);
    for (const Case& c :
         {Case{EncodeDate(2027, 1, 1), 1, 1}, Case{EncodeDate(2027, 12, 31), 12, 31},
          Case{EncodeDate(2026, 12, 31), 0, 0}, Case{EncodeDate(2028, 1, 1), 0, 0},
          Case{EncodeDate(2028, 3, 17), 0, 0}}) {
        SCOPED_TRACE(c.today);
        YearView marked = view;
        marked.months[5].today = 9; // a mark left from before goes
        markToday(marked, c.today);
        for (int month = 1; month <= 12; ++month) {
            EXPECT_EQ(marked.months[static_cast<std::size_t>(month - 1)].today,
                      month == c.month ? c.day : 0)
                << month;
        }
        if (c.month == 0) {
            EXPECT_EQ(pageImage(marked), unmarked);
        }
    }
}

struct LookCase {
    const char* label;
    YearPageLook look;
    TColor background;
};

void PrintTo(const LookCase& row, std::ostream* out) {
    *out << row.label;
}

class PageLook : public ::testing::TestWithParam<LookCase> {};

// Paper is white around and under the page, with nothing in the windows' colour, so that only
// the cells take ink; the screen keeps the windows' background. Either way the cells keep their
// modes' colours, a day without a mode shows the background, and the text is dark.
TEST_P(PageLook, FillsTheBackgroundAndKeepsTheCellsColours) {
    constexpr double scale = 2;
    DayChanges changes;
    changes.set(EncodeDate(2027, 3, 3), kNoMode);
    const YearView view =
        computeYear(sixteenDaysSevenModes(EncodeDate(2027, 1, 1)), changes, 2027, "Бригада 1");
    // Wider than the page, so that there is room on both sides of it.
    QImage image((QSizeF(kYearPageWidth + 100, kYearPageHeight) * scale).toSize(),
                 QImage::Format_RGB32);
    {
        QPainter painter(&image);
        drawYearPage(painter, QRectF(image.rect()), QStringLiteral("Бригада 1"), view,
                     GetParam().look);
    }
    const QRectF place = yearPagePlace(QRectF(image.rect()));
    const auto at = [&](QPointF pagePoint) {
        return fromQColor(image.pixelColor((place.topLeft() + pagePoint * scale).toPoint()));
    };
    const auto inCell = [&](int month, int day) {
        const QRectF cell = dayCellRect(view, month, day);
        return at(cell.topLeft() + QPointF(0.15 * cell.width(), 0.8 * cell.height()));
    };
    const TColor background = GetParam().background;
    EXPECT_EQ(pageBackground(GetParam().look), background);
    EXPECT_EQ(fromQColor(image.pixelColor(2, 2)), background); // beside the page
    EXPECT_EQ(at({8, kYearPageHeight / 2}), background);       // in its margin
    EXPECT_EQ(inCell(3, 3), background);
    for (const auto& [month, day] : {std::pair(1, 1), std::pair(3, 4), std::pair(12, 31)}) {
        const DayMode& mode = view.months[static_cast<std::size_t>(month - 1)]
                                  .model.days[static_cast<std::size_t>(day - 1)]
                                  .mode;
        EXPECT_EQ(inCell(month, day), modeColor(mode.mode)) << month << ' ' << day;
    }

    // The heading, month names and weekdays: text alone on the background.
    const QRect heading =
        QRectF(place.topLeft(), QSizeF(place.width(), dayCellRect(view, 1, 1).top() * scale))
            .toAlignedRect();
    TColor darkest = background;
    for (int y = heading.top(); y <= heading.bottom(); ++y)
        for (int x = heading.left(); x <= heading.right(); ++x)
            darkest = std::min(darkest, fromQColor(image.pixelColor(x, y)), [](TColor a, TColor b) {
                return colourDistance(a, kTextColor) < colourDistance(b, kTextColor);
            });
    EXPECT_LT(colourDistance(darkest, kTextColor), 3 * 12 * 12);

    int windowColoured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            windowColoured +=
                colourDistance(fromQColor(image.pixelColor(x, y)), kBackgroundColor) < 3 * 4 * 4;
    EXPECT_EQ(windowColoured == 0, GetParam().look == YearPageLook::Paper) << windowColoured;
}

INSTANTIATE_TEST_SUITE_P(Table, PageLook,
                         ::testing::Values(LookCase{"screen", YearPageLook::Screen,
                                                    kBackgroundColor},
                                           LookCase{"paper", YearPageLook::Paper, kWhite}));

TEST(YearPage, PlaceKeepsTheProportionsAndIsCentred) {
    const QRectF wide = yearPagePlace(QRectF(10, 20, 2000, 840));
    EXPECT_DOUBLE_EQ(wide.height(), 840);
    EXPECT_DOUBLE_EQ(wide.width(), 1188);
    EXPECT_DOUBLE_EQ(wide.center().x(), 1010);
    const QRectF tall = yearPagePlace(QRectF(0, 0, 594, 1000));
    EXPECT_DOUBLE_EQ(tall.width(), 594);
    EXPECT_DOUBLE_EQ(tall.height(), 420);
    EXPECT_DOUBLE_EQ(tall.center().y(), 500);
}

} // namespace

namespace {

// The page of a schedule with every legend line and no working time, as it was drawn before
// modes had hours.
TEST(YearPage, WithoutWorkingTimesIsDrawnAsTheReferencePicture) {
    DayChanges changes;
    changes.set(EncodeDate(2027, 3, 3), kNoMode);
    changes.set(EncodeDate(2027, 12, 31), 2);
    const YearView view = computeYear(kSevenModes, changes, 2027, "Бригада 1");
    const QImage reference(QStringLiteral(YEAR_PAGE_REFERENCE_DIR "/year-page-2027.png"));
    ASSERT_FALSE(reference.isNull());
    EXPECT_EQ(pageImage(view), reference.convertToFormat(QImage::Format_RGB32));
}

constexpr std::string_view kNewYear = "Новогодние каникулы";

// The year of seven modes with 1 to 8 January its holidays, as a production calendar gives them.
YearView withNewYearHolidays(YearView view) {
    markHolidays(view.months[0].model, {1, 2, 3, 4, 5, 6, 7, 8}, kNewYear);
    view.holidays = 8;
    return view;
}

// Each holiday's cell gets a triangle in its bottom-left corner in its number's colour, on light
// and dark modes alike; the rest of the cell stays. Pointing at it names the holiday.
TEST(YearPage, HolidaysAreMarkedInTheBottomLeftCornerAndNamedOnPointing) {
    const YearView plain = computeYear(kSevenModes, {}, 2027, "Бригада 1");
    const YearView view = withNewYearHolidays(plain);
    const QImage unmarked = pageImage(plain);
    const QImage marked = pageImage(view);
    std::set<TColor> inks;
    for (int day = 1; day <= 8; ++day) {
        SCOPED_TRACE(day);
        const CalendarDay& shown = view.months[0].model.days[static_cast<std::size_t>(day - 1)];
        const TColor ink = dayNumberColor(cellColor(view, shown.mode));
        inks.insert(ink);
        const QRectF cell = dayCellRect(view, 1, day);
        EXPECT_LT(colourDistance(colourAt(marked, cell.bottomLeft() + QPointF(1.5, -1.5)), ink),
                  3 * 4 * 4);
        const QPointF topLeft = cell.topLeft() + QPointF(1.5, 1.5);
        EXPECT_EQ(colourAt(marked, topLeft), colourAt(unmarked, topLeft));
        EXPECT_EQ(yearPageToolTipAt(view, cell.center()).text, toQString(kNewYear));
        EXPECT_EQ(yearPageToolTipAt(view, cell.center()).area, cell);
    }
    EXPECT_EQ(inks, (std::set<TColor>{kTextColor, kWhite}));
    EXPECT_EQ(yearPageToolTipAt(view, dayCellRect(view, 1, 9).center()).text, QString());
}

std::vector<QString> legendTexts(const YearView& view) {
    TextRecorder recorder;
    {
        QPainter painter(&recorder);
        drawYearPage(painter, QRectF(0, 0, kYearPageWidth, kYearPageHeight),
                     QStringLiteral("Бригада 1"), view, YearPageLook::Screen);
    }
    std::vector<QString> texts;
    for (const TextRecorder::Drawn& drawn : recorder.texts)
        texts.push_back(drawn.text);
    return texts;
}

bool holds(const std::vector<QString>& texts, const QString& text) {
    return std::ranges::find(texts, text) != texts.end();
}

// The holidays' line shows with a holiday in the year and counts them; the law's note only with
// holidays known from the law alone.
TEST(YearPage, LegendCountsTheHolidaysAndNotesTheLaw) {
    const YearView plain = computeYear(kSevenModes, {}, 2027, "Бригада 1");
    YearView law = withNewYearHolidays(plain);
    law.lawHolidays = true;
    const QString holidays = QStringLiteral("праздник — 8 дн.");
    const QString note = toQString(kLawHolidaysNote);
    const std::vector<QString> withoutThem = legendTexts(plain);
    EXPECT_FALSE(holds(withoutThem, holidays));
    EXPECT_FALSE(holds(withoutThem, note));
    EXPECT_TRUE(holds(legendTexts(withNewYearHolidays(plain)), holidays));
    EXPECT_FALSE(holds(legendTexts(withNewYearHolidays(plain)), note));
    EXPECT_TRUE(holds(legendTexts(law), holidays));
    EXPECT_TRUE(holds(legendTexts(law), note));
}

// Seven long names, days without a mode, the holidays and the note make eleven lines: a fourth
// column takes them, every count stays whole in its room and the note shows whole.
TEST(YearPage, ElevenLegendLinesTakeFourColumnsAndFit) {
    DayChanges changes;
    changes.set(EncodeDate(2027, 3, 3), kNoMode);
    YearView view = withNewYearHolidays(
        computeYear(sixteenDaysSevenLongNames(EncodeDate(2027, 1, 1)), changes, 2027, "Бригада 1"));
    view.lawHolidays = true;
    TextRecorder recorder;
    {
        QPainter painter(&recorder);
        drawYearPage(painter, QRectF(0, 0, kYearPageWidth, kYearPageHeight),
                     QStringLiteral("Бригада 1"), view, YearPageLook::Screen);
    }
    const double textRoom = legendLineRect(0, 4).width() - dayCellRect(view, 1, 1).width();
    static const QRegularExpression countAtTheEnd(QStringLiteral(" — \\d+ дн\\.$"));
    int counted = 0;
    bool noteWhole = false;
    for (const TextRecorder::Drawn& drawn : recorder.texts) {
        noteWhole = noteWhole || drawn.text == toQString(kLawHolidaysNote);
        if (!drawn.text.contains(QStringLiteral(" дн.")))
            continue;
        ++counted;
        EXPECT_TRUE(countAtTheEnd.match(drawn.text).hasMatch()) << drawn.text.toStdString();
        EXPECT_LE(drawn.width, textRoom) << drawn.text.toStdString();
    }
    EXPECT_EQ(counted, 10);
    EXPECT_TRUE(noteWhole);
    // The last line of four columns lies in the third row, inside the page.
    EXPECT_LE(legendLineRect(10, 4).bottom(), kYearPageHeight);
    EXPECT_GT(legendLineRect(3, 4).left(), legendLineRect(2, 4).right());
}

// Long names give up letters to the hours as they do to the days, in three columns and in the
// four that the holidays and the law's note need.
TEST(YearPage, LegendLinesWithHoursFitTheirRoom) {
    ScheduleHours hours;
    for (std::optional<WorkingTime>& time : hours.modes)
        time = WorkingTime{.start = 8 * 60, .end = 15 * 60 + 20};
    DayChanges changes;
    changes.set(EncodeDate(2027, 3, 3), kNoMode);
    const YearView threeColumns = computeYear(sixteenDaysSevenLongNames(EncodeDate(2027, 1, 1)),
                                              changes, 2027, "Бригада 1", hours);
    YearView fourColumns = withNewYearHolidays(threeColumns);
    fourColumns.lawHolidays = true;
    for (const auto& [view, columns] : {std::pair(threeColumns, 3), std::pair(fourColumns, 4)}) {
        SCOPED_TRACE(columns);
        TextRecorder recorder;
        {
            QPainter painter(&recorder);
            drawYearPage(painter, QRectF(0, 0, kYearPageWidth, kYearPageHeight),
                         QStringLiteral("Бригада 1"), view, YearPageLook::Screen);
        }
        const double textRoom =
            legendLineRect(0, columns).width() - dayCellRect(view, 1, 1).width();
        static const QRegularExpression hoursAtTheEnd(
            QStringLiteral("… — \\d+ дн\\., \\d+(,\\d+)? ч( \\d+ мин)?$"));
        int withHours = 0;
        for (const TextRecorder::Drawn& drawn : recorder.texts) {
            if (!drawn.text.contains(QStringLiteral(" дн., ")))
                continue;
            ++withHours;
            EXPECT_TRUE(hoursAtTheEnd.match(drawn.text).hasMatch()) << drawn.text.toStdString();
            EXPECT_LE(drawn.width, textRoom) << drawn.text.toStdString();
        }
        EXPECT_EQ(withHours, 7);
    }
}

// A week of leave in the user's colour with the mark in the number's colour; the legend counts
// each absence of the year in a line of its own with a swatch of its colour, and no absence the
// year lacks.
TEST(YearPage, AbsenceDaysShowInTheirColoursAndTheLegendCountsThem) {
    DayChanges changes;
    for (int day = 5; day <= 11; ++day)
        changes.set(EncodeDate(2027, 7, day), Absence::Leave);
    changes.set(EncodeDate(2027, 2, 1), Absence::BusinessTrip);
    YearView view = computeYear(kSevenModes, changes, 2027, "Бригада 1");
    const TColor leave = makeColor(20, 40, 120);
    view.absenceColors[indexOf(Absence::Leave)] = leave;
    const QImage page = pageImage(view);
    for (int day = 5; day <= 11; ++day) {
        SCOPED_TRACE(day);
        const QRectF cell = dayCellRect(view, 7, day);
        EXPECT_EQ(colourAt(page, QPointF(cell.left() + 2, cell.center().y())), leave);
        EXPECT_EQ(colourAt(page, cell.topRight() + QPointF(-2, 2)), kWhite);
    }
    const QRectF trip = dayCellRect(view, 2, 1);
    EXPECT_EQ(colourAt(page, QPointF(trip.left() + 2, trip.center().y())),
              kindOf(Absence::BusinessTrip).defaultColor);

    const QStringList texts = countingLegendTexts(view);
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(texts[7], QStringLiteral("отпуск — 7 дн."));
    EXPECT_EQ(texts[8], QStringLiteral("командировка — 1 дн."));
    EXPECT_EQ(texts[9], QStringLiteral("изменённые дни — 8 дн."));
    const QRectF swatchLine = legendLineRect(7, 4);
    EXPECT_EQ(colourAt(page, QPointF(swatchLine.left() + 2, swatchLine.center().y())), leave);
}

// Seven modes, days without a mode, every absence, the holidays and the law's note: more columns
// take the lines, all on the page, every count whole.
TEST(YearPage, EveryAbsenceBesideEverythingElseFitsTheLegend) {
    DayChanges changes;
    changes.set(EncodeDate(2027, 3, 3), kNoMode);
    for (const AbsenceKind& kind : kAbsenceKinds)
        changes.set(EncodeDate(2027, 4, 1 + static_cast<int>(indexOf(kind.absence))), kind.absence);
    YearView view = withNewYearHolidays(
        computeYear(sixteenDaysSevenLongNames(EncodeDate(2027, 1, 1)), changes, 2027, "Бригада 1"));
    view.lawHolidays = true;
    const QStringList texts = countingLegendTexts(view);
    ASSERT_EQ(texts.size(), 7 + 1 + 5 + 2);
    static const QRegularExpression countAtTheEnd(QStringLiteral(" — \\d+ дн\\.$"));
    for (const QString& text : texts)
        EXPECT_TRUE(countAtTheEnd.match(text).hasMatch()) << text.toStdString();
    // Sixteen lines with the note take six columns of the three rows: the bottom margin and the
    // right one stay clear.
    const QImage page = pageImage(view);
    const double margin = legendLineRect(0).left();
    int inMargins = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (y >= kYearPageHeight - margin || x >= kYearPageWidth - margin)
                inMargins += colourAt(page, QPointF(x, y)) != kBackgroundColor;
    EXPECT_EQ(inMargins, 0);
}

} // namespace
