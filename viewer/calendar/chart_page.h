#pragma once

#include "chart_view.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <array>
#include <optional>
#include <store/colors.h>
#include <vector>

class QPainter;

// The marks of the chart's heading and of its row "вместе свободны".
inline constexpr TColor kChartWeekendColor = makeColor(236, 226, 214);
inline constexpr TColor kChartHolidayColor = makeColor(244, 190, 180);
inline constexpr TColor kChartTodayColor = makeColor(200, 40, 30);
inline constexpr TColor kChartFreeColor = makeColor(70, 160, 90);
inline constexpr TColor kChartCursorColor = makeColor(20, 60, 200);

// The fonts of a chart: plain and bold, textPixels high.
struct ChartFonts {
    QFont plain;
    QFont bold;
};
ChartFonts chartFonts(int textPixels);

// Each distinct text shaped once per font and reused, since shaping is most of a chart's cost, and
// the changed-day mark drawn once per colour, size and pixel ratio, since filling a triangle costs
// more than copying one. All is dropped when other fonts are asked for.
class ChartShapes {
public:
    enum class Font { Plain, Bold };
    void use(const ChartFonts& fonts);
    const ChartFonts& fonts() const { return current; }
    const QFont& font(Font which) const {
        return which == Font::Bold ? current.bold : current.plain;
    }
    const QStaticText& of(Font which, const QString& text);
    // A right triangle of the side in logical pixels, in the top-right corner of its square.
    const QImage& changeMark(TColor ink, int side, qreal ratio);

private:
    struct Mark {
        TColor ink;
        int side;
        qreal ratio;
        QImage image;
    };

    ChartFonts current;
    std::array<QHash<QString, QStaticText>, 2> texts;
    std::vector<Mark> marks;
};

// A cell of the chart: the row (0 for the first schedule, the row count for "вместе свободны")
// and the day (0 for the period's first).
struct ChartSpot {
    int row = 0;
    int day = 0;

    friend bool operator==(const ChartSpot&, const ChartSpot&) = default;
};

// Where the chart's parts go within an area, in the painter's units.
struct ChartGeometry {
    QRectF area{};
    int textPixels = 12;
    int dayCount = 0;
    int rowCount = 0; // the schedules' rows, without "вместе свободны"
    double nameWidth = 0;
    double dayWidth = 0;
    double figureWidth = 0;
    double headingHeight = 0;
    double rowHeight = 0;

    // row -1 is the heading; rowCount is "вместе свободны".
    QRectF cell(int row, int day) const;
    QRectF nameCell(int row) const;
    // The four figures after the days: days, hours, norm, balance.
    QRectF figureCell(int row, int figure) const;
    // The whole chart; it may be larger than the area when the area is too small for it.
    QSizeF size() const;
    std::optional<ChartSpot> spotAt(QPointF point) const;
    // The day whose heading is at the point.
    std::optional<int> headingDayAt(QPointF point) const;
};
// Rows of textPixels text; days share what the names and figures leave, never narrower than a
// day number.
ChartGeometry chartGeometry(const ChartView& view, const QRectF& area, int textPixels);
// The size the chart needs at least, for a window's scroll area.
QSizeF chartMinimumSize(const ChartView& view, int textPixels);

enum class ChartLook { Screen, Paper };
// The heading, each row with its cells and figures, and the row "вместе свободны"; on the screen
// today's column and the cursor are framed. The fonts come from texts, which must be in use for
// the geometry's text size.
void drawChart(QPainter& painter, const ChartGeometry& geometry, const ChartView& view,
               ChartLook look, ChartShapes& texts, std::optional<ChartSpot> cursor = {});

// Where the chart's page puts its parts, in page units (an A4 sheet on its side), and where the
// page lies in the target.
struct ChartPageLayout {
    QPointF origin{}; // of the page in the target
    double scale = 1;
    QRectF title{};
    QRectF norm{};
    ChartGeometry chart{};
    // What the letters stand for, and the holidays named ("Праздники: …", when there are any).
    QString notes{};
    QRectF notesArea{};

    QPointF toTarget(QPointF pagePoint) const { return origin + pagePoint * scale; }
};
// Up to 30 rows are drawn at full size, more smaller to fit; a period too long for the page's
// width is drawn smaller too.
ChartPageLayout chartPageLayout(const QRectF& target, const QString& title, const ChartView& view);
// The chart on the page as large as fits into the target and centred, on white: the title, the
// period's norm, the chart, and under it what its letters stand for and the holidays named.
void drawChartPage(QPainter& painter, const QRectF& target, const QString& title,
                   const ChartView& view);

// The figures of a row as its last cells show them: "21", "168", "+12", "−3,5".
std::array<QString, 4> figureTexts(const ChartRow& row);
inline const std::array<QString, 4> kFigureHeadings = {
    QStringLiteral("дни"), QStringLiteral("часы"), QStringLiteral("норма"),
    QStringLiteral("баланс")};
