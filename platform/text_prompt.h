#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// A small window that asks for one line of text, in the windows' face: a label above a field
// that starts with the current text, OK and Cancel.
class TextPrompt : public QDialog {
    Q_OBJECT
public:
    TextPrompt(QWidget* parent, const QString& title, const QString& label, const QString& initial);

    QString text() const;

private:
    QLabel* Label_prompt;
    QLineEdit* Edit_text;
    QPushButton* Button_ok;
    QPushButton* Button_cancel;
};
