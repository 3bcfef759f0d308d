/*
 * Runs the splash window on two independent timers: one steps through the slides, the other fills
 * the progress bar. SplashStep holds the step that the next slide tick will take. Pictures are
 * registered by widget in the constructor and decoded by the event filter at their first Show
 * event. The button stops the slides, hides this window and brings up the main window, which
 * setMainWindow must have given before.
 */
#include "splash_window.h"

#include "main_window.h"
#include "ui_splash_window.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResource>
#include <QTimer>
#include <algorithm>
#include <platform/baked_picture.h>
#include <platform/error_boundary.h>
#include <platform/link_label.h>
#include <platform/picture_box.h>
#include <platform/platform_error.h>
#include <platform/qt_text.h>
#include <platform/site_address.h>
#include <platform/window_look.h>

namespace {

// The second slide comes after 1 s, the third at 3 s, the first again with the button at 5 s; from
// then on each step takes 2 s, a round 6 s.
constexpr int kFirstTickMs = 1000;
constexpr int kLaterTicksMs = 2000;
constexpr int kProgressTickMs = 46;
constexpr int kLabelMargin = 4;
constexpr int kLabelGap = 4;

// Throws for a missing resource; the event filter runs this under runGuarded, which turns the
// failure into a blank picture.
QImage loadPicture(const QString& resource) {
    const QResource picture(resource);
    if (!picture.isValid())
        throw PlatformError(toUtf8(QStringLiteral("Картинка \"%1\" не найдена.").arg(resource)));
    return bakedPicture(QByteArrayView(picture.data(), picture.size()), resource);
}

} // namespace

SplashWindow::SplashWindow(Dialogs& dialogsToUse, Shell& shellToUse, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::SplashWindow>()), dialogs(dialogsToUse),
      shell(shellToUse) {
    ui->setupUi(this);
    makeFixedWindow(*this, size());
    centreOnScreen(*this);
    // Registered before the window is shown, or the first Show events would pass before the filter
    // is there to see them.
    showPictureWhenShown(*ui->Image1, QStringLiteral(":/pictures/slide1"));
    showPictureWhenShown(*ui->Image2, QStringLiteral(":/pictures/slide2"));
    showPictureWhenShown(*ui->Image3, QStringLiteral(":/pictures/slide3"));
    showPictureWhenShown(*ui->Image4, QStringLiteral(":/pictures/header"));
    // The text must be set before the labels are measured and placed.
    ui->Label2->setText(siteHostName());
    keepSiteLabelsInside();
    connect(ui->Label2, &LinkLabel::clicked, this, &SplashWindow::Label2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &SplashWindow::Button1Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &SplashWindow::Timer1Timer);
    // Ticks come only from the event loop, so none can arrive before FormCreate sets the first
    // step below.
    Timer1->start(kFirstTickMs);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    connect(Timer2, &QTimer::timeout, this, &SplashWindow::Timer2Timer);
    Timer2->start(kProgressTickMs);

    FormCreate();
}

// Decoded when first shown: the slides that come later cost neither time nor memory before the
// window appears.
SplashWindow::~SplashWindow() = default;

void SplashWindow::showPictureWhenShown(PictureBox& picture, const QString& resource) {
    pictureResources.emplace(&picture, resource);
    picture.installEventFilter(this);
}

// A picture that cannot be read leaves a blank in the button colour.
bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        const auto waiting = pictureResources.find(watched);
        if (waiting != pictureResources.end()) {
            auto& picture = static_cast<PictureBox&>(*watched);
            // Copied because erasing the entry destroys its string. The entry goes before the
            // loading, so each picture is tried once: a failed one keeps its blank when shown
            // again.
            const QString resource = waiting->second;
            pictureResources.erase(waiting);
            watched->removeEventFilter(this);
            if (!runGuarded(dialogs, this,
                            [&picture, &resource] { picture.setPicture(loadPicture(resource)); }))
                picture.setBlank(palette().color(QPalette::Button));
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A long host name would run past the window's edge: it moves left, and "Наш сайт:" stays
// just before it.
void SplashWindow::keepSiteLabelsInside() {
    growToText(*ui->Label1);
    growToText(*ui->Label2);
    // Moves only left. In a window 500 wide, a label 150 wide may start at 500 - 4 - 150 = 346 at
    // most: one at 400 moves there, one at 300 stays. The other label is then placed from this new
    // position, so the order matters.
    ui->Label2->move(std::min(ui->Label2->x(), width() - kLabelMargin - ui->Label2->width()),
                     ui->Label2->y());
    ui->Label1->move(ui->Label2->x() - kLabelGap - ui->Label1->width(), ui->Label1->y());
}

// Each call adds a connection and an earlier window stays connected, so call it once.
void SplashWindow::setMainWindow(MainWindow& window) {
    mainWindow = &window;
    connect(&window, &MainWindow::closed, this, &QWidget::close);
}

void SplashWindow::FormCreate() {
    SplashStep = 1;
}

void SplashWindow::Timer1Timer() {
    switch (SplashStep) {
    case 1:
        ui->Image2->show();
        // Restarted to go from the short first wait to the longer one; in later rounds the
        // interval is already the longer one.
        Timer1->stop();
        Timer1->start(kLaterTicksMs);
        SplashStep = 2;
        break;
    case 2:
        ui->Image3->show();
        SplashStep = 3;
        break;
    case 3:
        ui->Image1->show();
        ui->Image2->hide();
        ui->Image3->hide();
        ui->Button1->show();
        ui->Button1->setFocus();
        // Back to the first step: the timer keeps running, and the slides go round until the
        // button is pressed.
        SplashStep = 1;
        break;
    default:
        break;
    }
}

void SplashWindow::Timer2Timer() {
    ui->ProgressBar1->setValue(ui->ProgressBar1->value() + 1);
    if (ui->ProgressBar1->value() >= ui->ProgressBar1->maximum())
        Timer2->stop();
}

// Timer2 is left alone: the bar goes on filling on the hidden window.
void SplashWindow::Button1Click() {
    Timer1->stop();
    hide();
    if (!mainWindow)
        return;
    // Placed before it is shown, so that it does not appear elsewhere first and then jump.
    centreOnScreen(*mainWindow);
    mainWindow->show();
    mainWindow->activateWindow();
    mainWindow->FormActivate();
}

void SplashWindow::Label2Click() {
    shell.openUrl(SiteAddress());
}
