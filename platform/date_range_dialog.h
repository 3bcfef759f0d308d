#pragma once

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// What a date range dialog asks: a first and a last day, and one of a list of choices.
struct DateRangeRequest {
    QString title{};
    QDate first{};
    QDate last{};
    QStringList choices{};
    // Before the choice of the same place a square of its colour; none where invalid or missing.
    std::vector<QColor> swatches{};
    int choice = 0;
    // Why a range cannot be taken, in Russian; empty when it can.
    std::function<QString(QDate first, QDate last)> problemOf{};
};

struct DateRangeChoice {
    QDate first{};
    QDate last{};
    int choice = 0;

    friend bool operator==(const DateRangeChoice&, const DateRangeChoice&) = default;
};

// The small window of a DateRangeRequest, in the windows' face. While the range has a problem
// it is written under the fields and OK stays disabled.
class DateRangeDialog : public QDialog {
    Q_OBJECT
public:
    DateRangeDialog(QWidget* parent, const DateRangeRequest& request);

    DateRangeChoice chosen() const;

private:
    void showSwatches(const std::vector<QColor>& swatches);
    void checkRange();

    std::function<QString(QDate, QDate)> problemOf;
    QLabel* Label_first;
    QDateEdit* Date_first;
    QLabel* Label_last;
    QDateEdit* Date_last;
    QLabel* Label_choice;
    QComboBox* ComboBox_choice;
    QLabel* Label_problem;
    QPushButton* Button_ok;
    QPushButton* Button_cancel;
};
