/*
 * Checks growLabelsToText on a window whose labels and buttons are placed by hand, and the sizes
 * held by the program's icon. Each label test sets up its children first and calls
 * growLabelsToText once, then compares the geometry with the label's own size hint or with the
 * edge of a neighbouring control.
 */
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <platform/window_look.h>

namespace {

const QString kLongText = QStringLiteral("дата, с которой начинается первый день расписания:");

class GrowToTextTest : public ::testing::Test {
protected:
    // Labels made later inherit this font from the window, so their size hints are measured in it.
    GrowToTextTest() { window.setFont(windowFont()); }

    QLabel* label(const QString& text, QRect place) {
        auto* made = new QLabel(text, &window);
        made->setGeometry(place);
        return made;
    }
    void control(QRect place) { (new QPushButton(&window))->setGeometry(place); }

    QWidget window;
};

TEST_F(GrowToTextTest, GrowsToItsTextAndNeverShrinks) {
    QLabel* tooSmall = label(kLongText, {10, 10, 100, 13});
    QLabel* roomy = label(QStringLiteral("год"), {10, 40, 100, 20});
    growLabelsToText(window);
    EXPECT_EQ(tooSmall->pos(), QPoint(10, 10));
    EXPECT_EQ(tooSmall->size(), tooSmall->sizeHint());
    EXPECT_GT(tooSmall->width(), 100);
    EXPECT_EQ(roomy->geometry(), QRect(10, 40, 100, 20));
}

// It stops just before a control beside or below it; one that it lay over from the start (a
// label over a picture) is part of the design and does not stop it.
TEST_F(GrowToTextTest, StopsBeforeAControlBesideOrBelowIt) {
    // The button starts at x = 150 and the label at x = 10, which leaves a width of 140. The
    // second label starts at y = 50 over a button at y = 60, so its height ends at 10. The third
    // button covers the left end of its label from the beginning and so sets no limit.
    QLabel* beside = label(kLongText, {10, 10, 100, 13});
    control({150, 5, 40, 25});
    QLabel* above = label(QStringLiteral("год"), {10, 50, 30, 8});
    control({10, 60, 40, 25});
    QLabel* over = label(kLongText, {10, 100, 100, 13});
    control({0, 95, 60, 30});
    growLabelsToText(window);
    EXPECT_EQ(beside->geometry(), QRect(10, 10, 140, beside->sizeHint().height()));
    EXPECT_EQ(above->geometry(), QRect(10, 50, 30, 10));
    EXPECT_EQ(over->size(), over->sizeHint());
}

TEST_F(GrowToTextTest, WrappedLabelKeepsItsWidthAndTakesTheHeightOfItsLines) {
    QLabel* wrapped = label(kLongText + kLongText, {10, 10, 120, 13});
    wrapped->setWordWrap(true);
    growLabelsToText(window);
    EXPECT_EQ(wrapped->width(), 120);
    // With word wrap on, the height depends on the width, so heightForWidth at the unchanged 120
    // gives the expected value.
    EXPECT_EQ(wrapped->height(), wrapped->heightForWidth(120));
    EXPECT_GT(wrapped->height(), 3 * wrapped->fontMetrics().height());
}

TEST(ProgramIconTest, HasEverySizeOfTheIconTheme) {
    const QList<QSize> sizes = programIcon().availableSizes();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_EQ(programIcon().pixmap(16).toImage().size(), QSize(16, 16));
}

} // namespace
