/*
 * Drives the splash window by calling its timer handlers directly, so slides, progress and
 * hand-over advance without waiting for real time. The window is built on the recording dialogs
 * and shell of the fixture, and its controls are looked up by object name. The hand-over tests
 * give the splash a main window before showing it, then count its Close events and look at the
 * index file and the stored settings. The remaining tests compare pictures, link labels and
 * grabbed pixels with values worked out separately from the window.
 */
#include "viewer_fixture.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <array>
#include <platform/jpeg_image.h>
#include <platform/link_label.h>
#include <platform/picture_box.h>
#include <platform/qt_text.h>
#include <platform/site_address.h>
#include <store/texts.h>
#include <viewer/splash_window.h>

namespace {

// Names the organisation and application itself, so the answer does not depend on the names set on
// the application object. It tells only whether the key exists, not what value it holds.
bool settingStored(const QString& key) {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Pelvarix"),
                     QStringLiteral("smenograd"))
        .contains(key);
}

// Counts a window's closings: the program ends when the splash window closes.
class CloseCounter : public QObject {
public:
    // The counter is not a child of the window. Tests declare it as a local, so it goes away
    // before the splash, and Qt then drops the filter by itself.
    explicit CloseCounter(QWidget& window) { window.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A filter sees the event before the window does, so a close that the window refused would
        // be counted as well.
        if (event->type() == QEvent::Close)
            ++count;
        // Passing the event on lets the window really close; returning true would swallow it.
        return false;
    }
};

} // namespace

class SplashTest : public ViewerTest {
protected:
    // isHidden() reads the control's own flag, whereas isVisible() would also depend on the
    // windows around it.
    bool shown(const char* name) const { return !control<QWidget>(splash, name)->isHidden(); }
    const QTimer& timer1() const { return *control<QTimer>(splash, "Timer1"); }

    // The members of the base class exist before this one, so the references are valid here.
    // SetUp() runs later, so the store folder has not been made yet when the splash is
    // constructed.
    SplashWindow splash{dialogs, shell};
};

TEST_F(SplashTest, SlidesCycleAndTheButtonComesWithTheThirdTick) {
    splash.show();
    EXPECT_EQ(splash.splashStep(), 1);
    EXPECT_EQ(timer1().interval(), 1000);
    EXPECT_TRUE(shown("Image1") && !shown("Image2") && !shown("Image3") && !shown("Button1"));

    splash.Timer1Timer();
    EXPECT_TRUE(shown("Image2"));
    EXPECT_EQ(timer1().interval(), 2000);
    EXPECT_TRUE(timer1().isActive());

    splash.Timer1Timer();
    EXPECT_TRUE(shown("Image3"));
    EXPECT_FALSE(shown("Button1"));

    // The third tick wraps round: the step goes from 3 back to 1, Image1 returns, and the button
    // appears with the focus.
    splash.Timer1Timer();
    EXPECT_TRUE(shown("Image1") && !shown("Image2") && !shown("Image3"));
    EXPECT_TRUE(shown("Button1"));
    // focusWidget() of a window names the child that holds its focus even while the window itself
    // is not active, so no wait for activation is needed.
    EXPECT_EQ(splash.focusWidget(), control<QPushButton>(splash, "Button1"));
    EXPECT_EQ(splash.splashStep(), 1);

    // In the second round the button must stay, although it was absent when Image2 came up the
    // first time.
    splash.Timer1Timer();
    EXPECT_TRUE(shown("Image2") && shown("Button1"));
    EXPECT_EQ(timer1().interval(), 2000);
}

TEST_F(SplashTest, ProgressStopsAtExactlyOneHundred) {
    auto* bar = control<QProgressBar>(splash, "ProgressBar1");
    const auto* timer2 = control<QTimer>(splash, "Timer2");
    EXPECT_EQ(timer2->interval(), 46);
    // Both sides of the end are checked: 99 ticks leave the bar at 99 with the timer running, and
    // the hundredth reaches 100 and stops it. At 46 ms a tick that is 4.6 seconds.
    for (int tick = 0; tick < 99; ++tick)
        splash.Timer2Timer();
    EXPECT_EQ(bar->value(), 99);
    EXPECT_TRUE(timer2->isActive());
    splash.Timer2Timer();
    EXPECT_EQ(bar->value(), 100);
    EXPECT_FALSE(timer2->isActive());
}

TEST_F(SplashTest, HandOverShowsTheMainWindowAndActivatesItOnce) {
    auto window = makeMainWindow();
    // The test keeps ownership of the main window and hands over a reference. As a local it is
    // destroyed before the splash, which belongs to the fixture.
    splash.setMainWindow(*window);
    const CloseCounter ended(splash);
    splash.show();
    // Button1 stays hidden until the third tick, so the click below needs all three.
    for (int tick = 0; tick < 3; ++tick)
        splash.Timer1Timer();

    click(splash, "Button1");

    EXPECT_TRUE(splash.isHidden());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(timer1().isActive());
    EXPECT_EQ(dialogs.messages, QStringList{toQString(kFirstRunMessage)});
    QApplication::processEvents(); // activation events of the toolkit start nothing more
    EXPECT_EQ(dialogs.messages.size(), 1);

    window->close();
    // One is the total over the whole run: hiding the splash at the hand-over and closing the main
    // window may together give it a single Close event.
    EXPECT_EQ(ended.count, 1);
    EXPECT_TRUE(settingStored(QStringLiteral("index/index")));
}

TEST_F(SplashTest, ClosingBeforeTheHandOverEndsWithoutTouchingTheStore) {
    auto window = makeMainWindow();
    splash.setMainWindow(*window);
    const CloseCounter ended(splash);
    splash.show();

    // No hand-over has happened, so the index file and the setting, which the previous test finds
    // after a full run, must both be absent.
    splash.close();

    EXPECT_EQ(ended.count, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFile::exists(indexPath()));
    EXPECT_FALSE(settingStored(QStringLiteral("index/index")));
}

// Each picture is loaded when it first appears, not before, with the pixels of its JPEG source.
TEST_F(SplashTest, PicturesAreLoadedWhenTheyFirstAppear) {
    const auto picture = [this](const char* name) {
        return control<PictureBox>(splash, name)->picture();
    };
    const auto decoded = [](const char* name) {
        // PICTURE_SOURCES has to be a string literal, because it is joined to the pattern at
        // compile time.
        QFile file(QStringLiteral(PICTURE_SOURCES "/%1.jpg").arg(QLatin1String(name)));
        // An ASSERT would not compile here, since it returns without a value and this lambda
        // returns the image.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return decodeJpeg(file.readAll(), file.fileName());
    };
    EXPECT_TRUE(picture("Image4").isNull());

    splash.show();
    EXPECT_EQ(picture("Image4"), decoded("header"));
    EXPECT_EQ(picture("Image1"), decoded("slide1"));
    // Only the header and the first slide are on view after show(), so the two later slides must
    // still be null; the two ticks below bring them up.
    EXPECT_TRUE(picture("Image2").isNull() && picture("Image3").isNull());

    splash.Timer1Timer();
    splash.Timer1Timer();
    EXPECT_EQ(picture("Image2"), decoded("slide2"));
    EXPECT_EQ(picture("Image3"), decoded("slide3"));
    EXPECT_EQ(picture("Image4").size(), QSize(399, 100));
    EXPECT_EQ(picture("Image3").size(), QSize(399, 200));
    // The header is not a blank stand-in.
    EXPECT_NE(picture("Image4").pixelColor(20, 30), picture("Image4").pixelColor(200, 5));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(SplashTest, LinkLabelsOpenTheSiteAndLoseTheirUnderlineUnderThePointer) {
    auto window = makeMainWindow();
    for (QWidget* form : {static_cast<QWidget*>(&splash), static_cast<QWidget*>(window.get())}) {
        auto* label = form->findChild<LinkLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("smenograd.example"));
        EXPECT_TRUE(label->font().underline());
        // Neither window is shown in this test, so the pointer's move and leave are built by hand
        // and sent straight to the label.
        QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), label->mapToGlobal(QPointF(6, 6)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
        EXPECT_FALSE(label->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(label, &leave);
        EXPECT_TRUE(label->font().underline());
        QTest::mouseClick(label, Qt::LeftButton);
    }
    // QStringList(2, x) is a list of two equal entries: one address for the click in each window.
    EXPECT_EQ(shell.opened, QStringList(2, SiteAddress()));
}

// The site's labels lie on the header picture: around their letters the header shows through.
// Most of a label's box is not letters, so most of its pixels are those of the header alone.
TEST_F(SplashTest, SiteLabelsShowTheHeaderAroundTheirLetters) {
    splash.show();
    const QImage withLabels = splash.grab().toImage();
    const std::array labels = {control<QWidget>(splash, "Label1"),
                               control<QWidget>(splash, "Label2")};
    for (QWidget* label : labels)
        label->hide();
    // The second grab differs from the first only by the two labels, so a pixel equal in both was
    // not touched by a letter.
    const QImage header = splash.grab().toImage();
    ASSERT_EQ(withLabels.size(), header.size());
    const qreal ratio = withLabels.devicePixelRatio();
    for (const QWidget* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString());
        // Geometry is in logical units and the grab in device pixels. At ratio 2 a label of 100 x
        // 20 at (10, 5) becomes a box of 200 x 40 at (20, 10).
        const QRect box(label->geometry().topLeft() * ratio, label->size() * ratio);
        int unchanged = 0;
        // bottom() and right() of a QRect are the last row and column inside it, hence the
        // comparisons with <=.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                unchanged += withLabels.pixel(x, y) == header.pixel(x, y) ? 1 : 0;
        EXPECT_GT(unchanged, box.width() * box.height() / 2)
            << unchanged << " of " << box.width() * box.height();
    }
}
