#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;

// What "Бригады…" asks: the rota's name, its cycle's length (a first guess at how far apart the
// brigades lie) and how many schedules the store has room for.
struct BrigadesRequest {
    QString rotaName{};
    int cycleLength = 1;
    int freeSlots = 0; // at least 2
};

// One brigade as the user named and placed it.
struct BrigadeChoice {
    QString name{};
    int shiftDays = 0;

    friend bool operator==(const BrigadeChoice&, const BrigadeChoice&) = default;
};

// The brigades that a rota's cycle moved by a step gives: "Бригада 1" on the rota's own days,
// each next one the step later.
std::vector<BrigadeChoice> evenBrigades(int count, int stepDays);
// The step that spreads the brigades over the cycle: its length over their number, at least 1.
int evenStep(int cycleLength, int count);

// The small window of a BrigadesRequest, in the windows' face: how many brigades and how far
// apart, then a line for each with its name and its days, which the user may change. OK stays
// disabled while a name is empty.
class BrigadesDialog : public QDialog {
    Q_OBJECT
public:
    BrigadesDialog(QWidget* parent, const BrigadesRequest& request);

    std::vector<BrigadeChoice> chosen() const;

private:
    void countChanged();
    void stepChanged();
    void checkNames();
    // As many lines as brigades, the names typed kept.
    void showLines(const std::vector<BrigadeChoice>& brigades);
    // As tall as the lines shown at once, as wide as they are beside a scroll bar.
    void fitLineArea();

    QLabel* Label_note;
    QSpinBox* SpinBox_count;
    QSpinBox* SpinBox_step;
    QScrollArea* ScrollArea_lines;
    QVBoxLayout* lines;
    std::vector<QLineEdit*> names;
    std::vector<QSpinBox*> shifts;
    QLabel* Label_problem;
    QPushButton* Button_ok;
    QPushButton* Button_cancel;
    int cycleLength;
};
