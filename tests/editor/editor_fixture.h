#pragma once

#include <QColor>
#include <QStringList>
#include <chrono>
#include <editor/editor_window.h>
#include <gtest/gtest.h>
#include <memory>
#include <support/fake_dialogs.h>
#include <support/find_control.h>
#include <support/print_qstring.h>
#include <support/schedules.h>
#include <support/store_fixture.h>
#include <vector>

class QComboBox;
class QPushButton;

// One editor window over a store and settings of its own, with a fixed today.
class EditorTest : public StoreFixture {
protected:
    EditorWindow& openEditor(std::chrono::year_month_day today = kToday);
    // As the editor opens when the viewer asks it to change the slot's schedule.
    EditorWindow& openEditorOn(int slot);

    template <typename Control> Control* control(const char* name) const {
        return findControl<Control>(*window, name);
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

    FakeDialogs dialogs;
    std::unique_ptr<EditorWindow> window;
};
