/*
 * Drives the platform widgets and the program start helpers through real Qt objects and checks
 * what a user or the process would see. The widget tests send clicks, keys and pointer events,
 * then read back text, pixels, attributes or recorded signals. The start tests touch state of the
 * whole process, namely the event loop, the quit flag and TZ, so they put it back or scope it for
 * the tests that follow.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>
#include <platform/link_label.h>
#include <platform/picture_box.h>
#include <platform/program_start.h>
#include <platform/up_down.h>
#include <support/environment_variable.h>

namespace {

class UpDownTest : public ::testing::Test {
protected:
    UpDownTest() {
        // Range and buddy alone must fill the field: the first test reads "1" before any position
        // has been set.
        spinner.setRange(1, 9999);
        spinner.setBuddy(&field);
        spinner.resize(17, 21);
    }

    // Declared first so that it is destroyed last. The field and the spinner leave their parent in
    // their own destructors; a window destroyed before them would delete them as its children.
    QWidget window;
    QLineEdit field{&window};
    UpDown spinner{&window};
};

TEST_F(UpDownTest, ShowsItsPositionInTheFieldWithinItsRange) {
    EXPECT_EQ(field.text(), QStringLiteral("1"));
    spinner.setPosition(12345);
    EXPECT_EQ(spinner.position(), 9999);
    EXPECT_EQ(field.text(), QStringLiteral("9999"));
    spinner.setPosition(-5);
    EXPECT_EQ(field.text(), QStringLiteral("1"));
}

// The arrow buttons and the arrow keys, on the spinner and in its field, step it; a step past
// either end does nothing and is not reported.
TEST_F(UpDownTest, ArrowsAndArrowKeysStepWithinTheRange) {
    const QSignalSpy stepped(&spinner, &UpDown::stepped);
    const auto arrows = spinner.findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    // The spy already listens here, and the count of 1 further down shows that a position set by
    // code is not reported as a step.
    spinner.setPosition(9998);

    QTest::mouseClick(arrows[0], Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("9999"));
    // The position is already 9999, so this click and both keys change nothing and the count stays
    // at the one step from 9998.
    QTest::mouseClick(arrows[0], Qt::LeftButton);
    QTest::keyClick(&spinner, Qt::Key_Up);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.text(), QStringLiteral("9999"));
    EXPECT_EQ(stepped.count(), 1);

    // Three steps down, one by each way in, take 9999 to 9996 and the count from 1 to 4.
    QTest::keyClick(&field, Qt::Key_Down);
    QTest::keyClick(&spinner, Qt::Key_Down);
    QTest::mouseClick(arrows[1], Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("9996"));
    EXPECT_EQ(stepped.count(), 4);
}

TEST(PictureBoxTest, BlankAndGivenPicturesComeWithACanvasThatDrawsOnThem) {
    PictureBox box;
    box.resize(30, 20);
    box.setBlank(Qt::white);
    EXPECT_EQ(box.picture().size(), QSize(30, 20));
    EXPECT_EQ(box.picture().pixelColor(29, 19), QColor(Qt::white));

    QImage given(10, 10, QImage::Format_RGB32);
    given.fill(Qt::blue);
    box.setPicture(given);
    // The low byte is red in this colour value, the reverse of Qt's own 0xRRGGBB order.
    box.canvas().setBrushColor(0x0000FF); // red
    box.canvas().setPenColor(0x0000FF);
    // The right and bottom edges are exclusive: pixel 4,4 is painted and 5,5 keeps the blue of the
    // picture.
    box.canvas().Rectangle(0, 0, 5, 5);
    EXPECT_EQ(box.picture().size(), QSize(10, 10));
    EXPECT_EQ(box.picture().pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(box.picture().pixelColor(5, 5), QColor(Qt::blue));
}

// Only a picture that hides the whole control may spare its parent's painting beneath it.
TEST(PictureBoxTest, IsOpaqueOnlyWhileAnOpaquePictureCoversIt) {
    struct Case {
        QSize picture;
        QImage::Format format;
        bool opaque;
    };
    // Against a control of 30 by 20: an exact fit, a larger picture, one a pixel too narrow, one a
    // pixel too low, and an exact fit whose format has an alpha channel.
    const Case cases[] = {
        {{30, 20}, QImage::Format_RGB32, true},   {{40, 25}, QImage::Format_RGB32, true},
        {{29, 20}, QImage::Format_RGB32, false},  {{30, 19}, QImage::Format_RGB32, false},
        {{30, 20}, QImage::Format_ARGB32, false},
    };
    for (const Case& test : cases) {
        PictureBox box;
        box.resize(30, 20);
        QImage picture(test.picture, test.format);
        picture.fill(Qt::blue);
        box.setPicture(picture);
        EXPECT_EQ(box.testAttribute(Qt::WA_OpaquePaintEvent), test.opaque)
            << test.picture.width() << "x" << test.picture.height();
    }
    PictureBox box;
    box.resize(30, 20);
    box.setBlank(Qt::white);
    EXPECT_TRUE(box.testAttribute(Qt::WA_OpaquePaintEvent));
    // A hidden control is told of its new size only when it is shown.
    box.show();
    // The blank picture was made for a width of 30, so the new column is uncovered and the
    // attribute must go.
    box.resize(31, 20);
    EXPECT_FALSE(box.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(LinkLabelTest, LosesItsUnderlineUnderThePointerAndReportsLeftClicksOnly) {
    QWidget window;
    LinkLabel label(&window);
    label.setGeometry(0, 0, 80, 13);
    const QSignalSpy clicked(&label, &LinkLabel::clicked);
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);

    QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), label.mapToGlobal(QPointF(6, 6)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &move);
    EXPECT_FALSE(label.font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    EXPECT_TRUE(label.font().underline());

    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

// The splash window ends the viewer although it is hidden once it has handed over.
TEST(ProgramStartTest, TheProgramEndsWhenItsFirstWindowClosesAlsoWhileHidden) {
    for (const bool hidden : {false, true}) {
        QWidget first;
        QWidget other;
        endProgramWithWindow(first);
        first.show();
        // With this window still visible, closing the first is not the closing of the last one, so
        // Qt's own rule cannot be what ends the loop.
        other.show();
        if (hidden)
            first.hide();
        // Runs once exec() has started; a quit requested before the loop runs would have no
        // effect.
        QTimer::singleShot(0, &first, [&first] { first.close(); });
        // Should the program not end, this ends the loop with another code.
        QTimer::singleShot(5000, &other, [] { QCoreApplication::exit(1); });
        EXPECT_EQ(QCoreApplication::exec(), 0) << hidden;
    }
    // The flag belongs to the whole application, so it is set to Qt's default again for later
    // tests.
    QApplication::setQuitOnLastWindowClosed(true);
}

// Only an unset zone is pointed at the system's file: an empty TZ means UTC to the C library.
TEST(ProgramStartTest, PointsOnlyAnUnsetTimeZoneAtTheSystemsFile) {
    const struct {
        std::optional<QByteArray> given;
        QByteArray expected;
    } cases[] = {{std::nullopt, ":/etc/localtime"}, {"Europe/Moscow", "Europe/Moscow"}, {"", ""}};
    for (const auto& [given, expected] : cases) {
        const ScopedEnvironmentVariable zone("TZ", given);
        readTimeZoneOnce();
        // qgetenv() gives an empty array both for an unset and for an empty variable, so the last
        // row needs this separate check.
        EXPECT_TRUE(qEnvironmentVariableIsSet("TZ")) << given.value_or("unset").constData();
        EXPECT_EQ(qgetenv("TZ"), expected) << given.value_or("unset").constData();
    }
}

} // namespace
