/*
 * Runs the splash window: three slides stacked in one place advance on Timer1, while Timer2 fills
 * the progress bar on its own. SplashStep tells the next Timer1 tick which slide to bring up;
 * after the third step the button appears and the slides go round again until it is pressed. The
 * button then hides this window and shows the main one, which setMainWindow must have supplied
 * beforehand. Closing the main window closes this one too.
 */
#include "banner.h"

#include "controls.h"
#include "site_address.h"
#include "unit1.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <platform/error_boundary.h>
#include <platform/jpeg_image.h>
#include <platform/platform_error.h>
#include <platform/qt_text.h>
#include <platform/window_look.h>
#include <utility>

namespace {

const QString kCaption = QStringLiteral("Pelvarix");
const QString kOurSiteText = QStringLiteral("Наш сайт:");
const QString kNextText = QStringLiteral("далее");

constexpr int kWidth = 399;
constexpr int kHeaderHeight = 100;
constexpr int kSlideHeight = 200;
constexpr int kFirstTickMs = 1000;
constexpr int kLaterTicksMs = 2000;
constexpr int kProgressTickMs = 46;
constexpr int kProgressFull = 100;
constexpr int kLabelMargin = 4;
constexpr int kLabelGap = 4;

QImage LoadPicture(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(toUtf8(QStringLiteral("Картинка \"%1\" не найдена.").arg(resource)));
    return DecodeJpeg(file.readAll(), resource);
}

// A splash picture, decoded when it is first shown: the slides that come later cost neither
// time nor memory before the window appears. A picture that cannot be read is a blank in the
// button colour.
class SplashPicture : public PictureBox {
public:
    SplashPicture(QString pictureResource, Dialogs& dialogsToUse, QWidget& window)
        : PictureBox(QImage(), &window), resource(std::move(pictureResource)),
          dialogs(dialogsToUse) {}

protected:
    void showEvent(QShowEvent* event) override {
        // A null picture means "not loaded yet", so slides that are hidden and shown again in
        // later rounds are not decoded twice. The blank is not null either, so a picture that
        // failed is not tried again.
        if (picture().isNull() &&
            !RunGuarded(dialogs, parentWidget(), [this] { setPicture(LoadPicture(resource)); }))
            setPicture(blank());
        PictureBox::showEvent(event);
    }

private:
    QImage blank() const {
        QImage image(size(), QImage::Format_RGB32);
        image.fill(parentWidget()->palette().color(QPalette::Button));
        return image;
    }

    QString resource;
    Dialogs& dialogs;
};

void GiveWhiteBackground(QLabel& label) {
    QPalette white = label.palette();
    white.setColor(QPalette::Window, Qt::white);
    label.setPalette(white);
    // Without this a label does not paint its Window colour, and the header would show through.
    label.setAutoFillBackground(true);
}

} // namespace

TForm2::TForm2(Dialogs& dialogsToUse, Shell& shellToUse, QWidget* parent)
    : QWidget(parent), dialogs(dialogsToUse), shell(shellToUse) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(kCaption);
    MakeFixedDialogWindow(*this, {kWidth, 317});
    createControls();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    Timer1->start(kFirstTickMs);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    connect(Timer2, &QTimer::timeout, this, &TForm2::Timer2Timer);
    // A hundred ticks of 46 ms fill the bar in about 4.6 s, a little before the button appears at
    // 1000 + 2000 + 2000 = 5000 ms.
    Timer2->start(kProgressTickMs);

    // Setting the step after starting the timers is early enough: timeouts arrive through the
    // event loop, not inside this constructor.
    FormCreate();
}

PictureBox* TForm2::createPicture(const char* name, const QString& resource, int top, int height) {
    return Placed(new SplashPicture(resource, dialogs, *this), name, {0, top, kWidth, height});
}

// Later controls lie over earlier ones: slide 3 over slide 2 over slide 1, the labels over the
// header, the button over the slides.
void TForm2::createControls() {
    Image1 = createPicture("Image1", QStringLiteral(":/pictures/slide1.jpg"), kHeaderHeight,
                           kSlideHeight);
    Image2 = createPicture("Image2", QStringLiteral(":/pictures/slide2.jpg"), kHeaderHeight,
                           kSlideHeight);
    // Children not hidden explicitly appear together with their window, which would cover slide 1
    // and decode this picture at once.
    Image2->hide();
    Image3 = createPicture("Image3", QStringLiteral(":/pictures/slide3.jpg"), kHeaderHeight,
                           kSlideHeight);
    Image3->hide();
    Image4 = createPicture("Image4", QStringLiteral(":/pictures/header.jpg"), 0, kHeaderHeight);

    Label1 = Place<QLabel>(this, "Label1", {253, 84, 51, 13}, kOurSiteText);
    GiveWhiteBackground(*Label1);
    Label2 = Placed(new LinkLabel(SiteHostName(), this), "Label2", {308, 84, 82, 13});
    GiveWhiteBackground(*Label2);
    keepSiteLabelsInside();

    ProgressBar1 = Place<QProgressBar>(this, "ProgressBar1", {0, 300, kWidth, 17});
    ProgressBar1->setRange(0, kProgressFull);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Button1 = Place<QPushButton>(this, "Button1", {322, 273, 75, 25}, kNextText);
    Button1->hide();

    connect(Label2, &LinkLabel::clicked, this, &TForm2::Label2Click);
    connect(Label2, &LinkLabel::mouseMoved, this, &TForm2::Label2MouseMove);
    connect(Label2, &LinkLabel::mouseLeft, this, &TForm2::Label2MouseLeave);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

// A long host name would run past the window's edge: it moves left, and "Наш сайт:" stays
// just before it.
void TForm2::keepSiteLabelsInside() {
    GrowToText(*Label1);
    GrowToText(*Label2);
    // The widths must be final before this. With a right limit of 399 - 4 = 395, a label 82 wide
    // stays at 308, while one 120 wide moves to 275 and Label1 then ends at 271.
    Label2->move(std::min(Label2->x(), kWidth - kLabelMargin - Label2->width()), Label2->y());
    Label1->move(Label2->x() - kLabelGap - Label1->width(), Label1->y());
}

void TForm2::setMainWindow(TForm1& form) {
    mainWindow = &form;
    // close() sends a close event even to a hidden window, so closeEvent also runs after the
    // button has hidden this one.
    connect(&form, &TForm1::closed, this, &QWidget::close);
}

void TForm2::FormCreate() {
    SplashStep = 1;
}

void TForm2::Timer1Timer() {
    switch (SplashStep) {
    case 1:
        Image2->show();
        Timer1->stop();
        // The first slide's shorter interval ends here; the following steps keep this one.
        Timer1->start(kLaterTicksMs);
        SplashStep = 2;
        break;
    case 2:
        Image3->show();
        SplashStep = 3;
        break;
    case 3:
        Image1->show();
        // Slide 1 was never hidden, only covered, so removing the two above it uncovers it. The
        // timer keeps running, and step 1 starts the next round with the button still visible.
        Image2->hide();
        Image3->hide();
        Button1->show();
        Button1->setFocus();
        SplashStep = 1;
        break;
    default:
        break;
    }
}

void TForm2::Timer2Timer() {
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    if (ProgressBar1->value() >= kProgressFull)
        Timer2->stop();
}

// Timer2 is left alone: the bar goes on filling on the hidden window.
void TForm2::Button1Click() {
    Timer1->stop();
    hide();
    // Without a main window the click only stops the slides and hides this window.
    if (!mainWindow)
        return;
    ShowCentred(*mainWindow);
    mainWindow->activateWindow();
    mainWindow->FormActivate();
}

void TForm2::closeEvent(QCloseEvent* event) {
    event->accept();
    Q_EMIT closed();
}

void TForm2::Label2Click() {
    shell.openUrl(SiteAddress());
}

void TForm2::Label2MouseMove() {
    SetUnderlined(*Label2, false);
}

void TForm2::Label2MouseLeave() {
    SetUnderlined(*Label2, true);
}
