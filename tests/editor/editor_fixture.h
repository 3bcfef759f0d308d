#pragma once

#include <QByteArray>
#include <QColor>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <deque>
#include <editor/unit_add_rasp.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <platform/dialogs.h>
#include <vector>

class QComboBox;
class QPushButton;

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Records every message and answers the colour dialog from a script.
class FakeDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override;

    QStringList messages;
    QStringList errors;
    std::deque<std::optional<QColor>> colourAnswers;
    std::vector<QColor> colourStarts;
};

// One editor window over a store and settings of its own, with a fixed today.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;

    TForm_add_rasp& openEditor(std::chrono::year_month_day today = kToday);

    template <typename Control> Control* control(const char* name) const {
        auto* found = window->findChild<Control*>(QString::fromLatin1(name));
        if (!found)
            ADD_FAILURE() << "no control " << name;
        return found;
    }
    void click(const char* buttonName) const;
    // Like a pick from the drop-down: moves there by keys, which also reports the pick.
    void pick(const char* comboName, int index) const;
    void typeInto(QWidget* field, const QString& text) const;
    void stepYear(int steps) const;
    // Types the name into the mode field as a user would and stores the mode.
    void enterMode(const QString& name) const;
    // Enters the modes one after another (the colour is whatever is current) and ends mode entry.
    void enterModes(const QStringList& names) const;
    // Composes the cycle: the 1-based mode number of each day.
    void composeDays(const std::vector<int>& modeNumbers) const;
    void chooseColour(const QColor& colour);

    QString path(const QString& fileName) const;
    QByteArray fileBytes(const QString& fileName) const;
    int handshake() const;

    static constexpr std::chrono::year_month_day kToday{
        std::chrono::year{2010}, std::chrono::month{5}, std::chrono::day{15}};

    QTemporaryDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<TForm_add_rasp> window;
};
