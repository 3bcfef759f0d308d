#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

// The message boxes, the colour dialog, the file dialogs and printing that the windows use.
// Tests put a scripted fake in its place, so that no test opens a modal dialog.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A plain message with OK; its caption is the application title.
    virtual void message(QWidget* parent, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    // A warning with OK and Cancel; true only for OK.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // Starts at the initial colour; nullopt when the user cancels.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    // Empty when the user cancels.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter) = 0;
    virtual QString openFileName(QWidget* parent, const QString& caption,
                                 const QString& filter) = 0;
    // The print preview, from which the user reaches the print dialog; paintPages draws the
    // pages whenever the preview or the printer asks for them.
    virtual void print(QWidget* parent, QPrinter& printer,
                       const std::function<void(QPrinter&)>& paintPages) = 0;
};

// The real dialogs, in Russian.
class QtDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override;
    void print(QWidget* parent, QPrinter& printer,
               const std::function<void(QPrinter&)>& paintPages) override;
};

// The text with a break opportunity (an invisible zero-width space) in every run of letters too
// long for a line, so that a long name without blanks wraps like the words around it.
QString BreakableText(const QString& text);
// The message box that QtDialogs shows: captioned with the application title, in the windows'
// face, its text wrapping within the box.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons);
