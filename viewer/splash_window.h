#pragma once

#include <QWidget>
#include <platform/dialogs.h>
#include <platform/shell.h>

class LinkLabel;
class MainWindow;
class PictureBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The splash window: the maker's header and a cycle of three slides until "далее" hands over
// to the main window. It is the program's first window: the program ends when it closes, also
// while it is hidden after the hand-over.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow(Dialogs& dialogs, Shell& shell, QWidget* parent = nullptr);

    // The window that "далее" shows; its closing closes this one.
    void setMainWindow(MainWindow& window);

    void Timer1Timer();
    void Timer2Timer();
    void Button1Click();

    int splashStep() const { return SplashStep; }

private:
    void FormCreate();
    void Label2Click();

    PictureBox* createPicture(const char* name, const QString& resource, int top, int height);
    void createControls();
    void keepSiteLabelsInside();

    Dialogs& dialogs;
    Shell& shell;
    MainWindow* mainWindow = nullptr;
    int SplashStep = 0;

    PictureBox* Image1 = nullptr;
    PictureBox* Image2 = nullptr;
    PictureBox* Image3 = nullptr;
    PictureBox* Image4 = nullptr;
    QLabel* Label1 = nullptr;
    LinkLabel* Label2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
};
