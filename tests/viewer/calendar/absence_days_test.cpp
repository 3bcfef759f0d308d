#include "view_test_support.h"

#include <gtest/gtest.h>
#include <platform/palette.h>
#include <vector>
#include <viewer/calendar/calendar_drawing.h>
#include <viewer/calendar/picture_hit.h>
#include <viewer/calendar/view.h>

namespace {

// From 1 March 2010, four numbered modes, cycle 1, 2, 3, 4; the view of May 2010 shows April to
// June.
const rasprec kFourModes = makeSchedule(EncodeDate(2010, 3, 1), {1, 2, 3, 4}, numberedModes(4));

// The user's colours: a dark one, on which the number and the mark turn white, and light ones.
AbsenceColors userColours() {
    AbsenceColors colours = defaultAbsenceColors();
    colours[indexOf(Absence::Leave)] = makeColor(20, 40, 120);
    colours[indexOf(Absence::SickLeave)] = makeColor(250, 230, 90);
    return colours;
}

struct AbsentRun {
    TDateTime first;
    TDateTime last;
    Absence absence;
};

DayChanges absencesOf(const std::vector<AbsentRun>& runs) {
    DayChanges changes;
    for (const AbsentRun& run : runs)
        for (TDateTime date = run.first; date <= run.last; ++date)
            changes.set(date, run.absence);
    return changes;
}

struct AbsenceViewCase {
    const char* label;
    std::vector<AbsentRun> runs;
    std::vector<Absence> legend; // the absences' lines, in order
};

void PrintTo(const AbsenceViewCase& row, std::ostream* out) {
    *out << row.label;
}

class AbsenceDays : public ::testing::TestWithParam<AbsenceViewCase> {};

// Each day of an absence in view is in the absence's colour with the mark in its number's colour;
// the legend has a line of each absence in view, after the modes' lines, and a click on it finds
// the absence.
TEST_P(AbsenceDays, ShowInTheirColoursWithTheMarkAndALegendLineEach) {
    const AbsenceViewCase& row = GetParam();
    const AbsenceColors colours = userColours();
    const DayChanges changes = absencesOf(row.runs);
    const ris view = computeView(kFourModes, changes, QStringLiteral("x"), 5, 2010, colours);
    const Drawn drawn = drawFirst(view);
    const Measures m = fixedMeasures();
    const int size = std::min(m.cw, m.th);

    for (const DayChange& change :
         changes.between(EncodeDate(2010, 4, 1), EncodeDate(2010, 6, 30))) {
        const DateParts date = DecodeDate(change.date);
        SCOPED_TRACE(testing::Message() << date.month << '/' << date.day);
        const monthblock& block = view.blocks[date.month - 4u];
        const TColor colour = colours[indexOf(*change.absence)];
        EXPECT_EQ(block.days[date.day], colour);
        EXPECT_TRUE(block.model.days[date.day - 1u].mode.changed);
        const QRect cell = cellOf(drawn.layout, change.date).area;
        EXPECT_EQ(colourAt(drawn.picture, cell.left(), cell.bottom()), colour);
        const TColor ink = readableTextColor(colour, kTextColor);
        EXPECT_EQ(colourAt(drawn.picture, cell.right(), cell.top()), ink);
        EXPECT_EQ(colourAt(drawn.picture, cell.right() - size + 1, cell.top()), ink);
    }

    EXPECT_EQ(absencesShown(view), row.legend);
    ASSERT_EQ(drawn.layout.legend.size(), 4 + row.legend.size());
    for (std::size_t k = 0; k < row.legend.size(); ++k) {
        const LegendLine& line = drawn.layout.legend[4 + k];
        SCOPED_TRACE(k);
        EXPECT_EQ(line.absence, row.legend[k]);
        EXPECT_EQ(line.area.top(), blocksTop() + static_cast<int>(6 + k) * m.lh);
        EXPECT_EQ(colourAt(drawn.picture, line.area.left(), line.area.top()),
                  colours[indexOf(row.legend[k])]);
        EXPECT_EQ(hitTest(drawn.layout, line.area.center()),
                  (PictureHit{.kind = PictureHit::Kind::AbsenceLine, .absence = row.legend[k]}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AbsenceDays,
    ::testing::Values(
        AbsenceViewCase{"a week of leave",
                        {{EncodeDate(2010, 5, 10), EncodeDate(2010, 5, 16), Absence::Leave}},
                        {Absence::Leave}},
        // Set in another order than the kinds: the legend keeps the kinds' order.
        AbsenceViewCase{"study in April, sick leave in June",
                        {{EncodeDate(2010, 4, 30), EncodeDate(2010, 4, 30), Absence::Study},
                         {EncodeDate(2010, 6, 1), EncodeDate(2010, 6, 2), Absence::SickLeave}},
                        {Absence::SickLeave, Absence::Study}},
        AbsenceViewCase{"leave before and after the months shown",
                        {{EncodeDate(2010, 3, 31), EncodeDate(2010, 3, 31), Absence::Leave},
                         {EncodeDate(2010, 7, 1), EncodeDate(2010, 7, 9), Absence::Leave}},
                        {}}));

// Absences out of sight leave the picture as it was without them, byte for byte.
TEST(AbsenceDays, OutOfSightLeaveThePictureAsItWas) {
    const DayChanges elsewhere =
        absencesOf({{EncodeDate(2010, 7, 1), EncodeDate(2010, 7, 9), Absence::Leave}});
    EXPECT_EQ(
        drawFirst(computeView(kFourModes, elsewhere, QStringLiteral("x"), 5, 2010, userColours()))
            .picture,
        drawFirst(computeView(kFourModes, QStringLiteral("x"), 5, 2010)).picture);
}

// Seven modes, every absence and both marks are more lines than the legend's rows: they all still
// show, one under the other inside the picture, each found where it is drawn.
TEST(AbsenceDays, EveryLineOfACrowdedLegendFitsThePicture) {
    const rasprec seven =
        makeSchedule(EncodeDate(2010, 3, 1), {1, 2, 3, 4, 5, 6, 7}, numberedModes(7));
    std::vector<AbsentRun> runs;
    for (const AbsenceKind& kind : kAbsenceKinds) {
        const TDateTime date = EncodeDate(2010, 5, 3 + static_cast<int>(indexOf(kind.absence)));
        runs.push_back({date, date, kind.absence});
    }
    DayChanges changes = absencesOf(runs);
    changes.set(EncodeDate(2010, 5, 20), 1);
    ris view = computeView(seven, changes, QStringLiteral("x"), 5, 2010);
    markHolidays(view.blocks[1].model, {9}, "День Победы");
    const Drawn drawn = drawFirst(view);
    const std::vector<LegendLine>& legend = drawn.layout.legend;
    ASSERT_EQ(legend.size(), 7 + kAbsenceCount);
    for (std::size_t k = 0; k < legend.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(legend[k].mode, k < 7 ? static_cast<int>(k) + 1 : 0);
        if (k >= 7) {
            EXPECT_EQ(legend[k].absence, kAbsenceKinds[k - 7].absence);
        }
        EXPECT_GE(legend[k].area.top(), blocksTop());
        EXPECT_LE(legend[k].area.bottom(), kPictureHeight - 1);
        if (k > 0) {
            EXPECT_GT(legend[k].area.top(), legend[k - 1].area.bottom());
        }
        EXPECT_EQ(legendLineAt(drawn.layout, legend[k].area.center()), &legend[k]);
    }
    // The marks' two lines follow the last absence's at the same pitch, inside the picture.
    const int pitch = legend.back().area.top() - legend[legend.size() - 2].area.top();
    ASSERT_LE(legend.back().area.top() + 3 * pitch, kPictureHeight + 2);
    for (int mark = 1; mark <= 2; ++mark) {
        SCOPED_TRACE(mark);
        int ink = 0;
        for (int y = legend.back().area.top() + mark * pitch;
             y < std::min(kPictureHeight, legend.back().area.top() + (mark + 1) * pitch); ++y)
            for (int x = legend.back().area.left(); x < kPictureWidth; ++x)
                ink += isInk(colourAt(drawn.picture, x, y), kTextColor, kBackgroundColor);
        EXPECT_GT(ink, 20);
    }
}

} // namespace
