#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QSpinBox;

// A small window that asks for a whole number within limits, in the windows' face: a label above
// a field that starts at the given number, OK and Cancel.
class NumberPrompt : public QDialog {
    Q_OBJECT
public:
    NumberPrompt(QWidget* parent, const QString& title, const QString& label, int initial,
                 int minimum, int maximum);

    int number() const;

private:
    QLabel* Label_prompt;
    QSpinBox* SpinBox_number;
    QPushButton* Button_ok;
    QPushButton* Button_cancel;
};
