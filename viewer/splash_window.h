#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <platform/dialogs.h>
#include <platform/shell.h>

class MainWindow;
class PictureBox;
class QTimer;
namespace Ui {
class SplashWindow;
}

// The splash window: the maker's header and a cycle of three slides until "далее" hands over
// to the main window. It is the program's first window: the program ends when it closes, also
// while it is hidden after the hand-over.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow(Dialogs& dialogs, Shell& shell, QWidget* parent = nullptr);
    ~SplashWindow() override;

    // The window that "далее" shows; its closing closes this one.
    void setMainWindow(MainWindow& window);

    void Timer1Timer();
    void Timer2Timer();
    void Button1Click();

    int splashStep() const { return SplashStep; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void Label2Click();

    void showPictureWhenShown(PictureBox& picture, const QString& resource);
    void keepSiteLabelsInside();

    std::unique_ptr<Ui::SplashWindow> ui;
    Dialogs& dialogs;
    Shell& shell;
    MainWindow* mainWindow = nullptr;
    int SplashStep = 0;

    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    // Pictures not yet shown, with the resource each shows.
    std::map<QObject*, QString> pictureResources;
};
