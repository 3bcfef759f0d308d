#include "window_look_checks.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <gtest/gtest.h>
#include <optional>
#include <support/print_qstring.h>

namespace {

// QLineEdit keeps this much between its contents rect and its text on either side, and one
// pixel more for the cursor after the last letter (qlineedit.cpp).
constexpr int kLineEditTextMargin = 2;
constexpr int kLineEditCursorWidth = 1;
// The style draws a drop-down list's text one pixel inside its edit field (qcommonstyle.cpp).
constexpr int kComboLabelInset = 1;
// Tall enough for any number of wrapped lines.
constexpr int kUnlimitedHeight = 10000;

QSize lineSize(const QWidget& control, const QString& text) {
    return control.fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, text);
}

ShownText labelText(const QLabel& label) {
    const int margin = label.margin();
    const QRect room = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const QSize needed = label.wordWrap()
                             ? label.fontMetrics()
                                   .boundingRect(QRect(0, 0, room.width(), kUnlimitedHeight),
                                                 Qt::TextWordWrap, label.text())
                                   .size()
                             : lineSize(label, label.text());
    return {label.objectName(), label.text(), room.size(), needed};
}

ShownText buttonText(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return {button.objectName(), button.text(), room.size(), lineSize(button, button.text())};
}

// The text stands beside the box that is ticked.
ShownText checkBoxText(const QCheckBox& box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = box.text();
    const QRect room = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
    return {box.objectName(), box.text(), room.size(), lineSize(box, box.text())};
}

// The title stands in the box's width, with the style's indent on both sides.
ShownText groupTitle(const QGroupBox& box) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    const QSize needed = lineSize(box, box.title());
    return {box.objectName(), box.title(),
            QSize(box.width() - 2 * title.left(), std::max(title.height(), needed.height())),
            needed};
}

ShownText fieldText(const QLineEdit& field) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.contentsRect();
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    const QMargins margins = field.textMargins();
    const QRect room =
        field.style()
            ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
            .marginsRemoved(margins)
            .adjusted(kLineEditTextMargin, 0, -kLineEditTextMargin - kLineEditCursorWidth, 0);
    return {field.objectName(), field.text(), room.size(), lineSize(field, field.text())};
}

// A spin box or date field shows its text in a field of its own inside it.
ShownText spinBoxText(const QAbstractSpinBox& spin) {
    ShownText shown = fieldText(*spin.findChild<const QLineEdit*>());
    shown.control = spin.objectName();
    return shown;
}

std::vector<ShownText> listItems(const QComboBox& list) {
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    option.frame = list.hasFrame();
    const QRect room =
        list.style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list)
            .adjusted(kComboLabelInset, 0, -kComboLabelInset, 0);
    std::vector<ShownText> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(
            {list.objectName(), list.itemText(i), room.size(), lineSize(list, list.itemText(i))});
    return items;
}

// The palette role in which the control draws its text.
std::optional<QPalette::ColorRole> textRole(const QWidget& control) {
    if (qobject_cast<const QPushButton*>(&control) || qobject_cast<const QComboBox*>(&control))
        return QPalette::ButtonText;
    if (qobject_cast<const QLineEdit*>(&control) ||
        qobject_cast<const QAbstractItemView*>(&control) ||
        qobject_cast<const QPlainTextEdit*>(&control) ||
        qobject_cast<const QAbstractSpinBox*>(&control))
        return QPalette::Text;
    if (qobject_cast<const QLabel*>(&control) || qobject_cast<const QGroupBox*>(&control) ||
        qobject_cast<const QCheckBox*>(&control))
        return QPalette::WindowText;
    return std::nullopt;
}

QList<QWidget*> namedControls(const QWidget& window) {
    QList<QWidget*> named;
    for (QWidget* control : window.findChildren<QWidget*>())
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(u"qt_"))
            named << control;
    return named;
}

} // namespace

std::vector<ShownText> shownTexts(const QWidget& window) {
    std::vector<ShownText> texts;
    for (const QWidget* control : namedControls(window)) {
        if (const auto* label = qobject_cast<const QLabel*>(control))
            texts.push_back(labelText(*label));
        else if (const auto* button = qobject_cast<const QPushButton*>(control))
            texts.push_back(buttonText(*button));
        else if (const auto* check = qobject_cast<const QCheckBox*>(control))
            texts.push_back(checkBoxText(*check));
        else if (const auto* box = qobject_cast<const QGroupBox*>(control))
            texts.push_back(groupTitle(*box));
        else if (const auto* field = qobject_cast<const QLineEdit*>(control))
            texts.push_back(fieldText(*field));
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
            texts.push_back(spinBoxText(*spin));
        else if (const auto* list = qobject_cast<const QComboBox*>(control)) {
            const std::vector<ShownText> items = listItems(*list);
            texts.insert(texts.end(), items.begin(), items.end());
        }
    }
    return texts;
}

void expectTextsFit(const QWidget& window, const QStringList& expectedControls) {
    QStringList shown;
    for (const ShownText& text : shownTexts(window)) {
        if (text.text.isEmpty())
            continue;
        shown << text.control;
        EXPECT_TRUE(text.fits()) << text.control.toStdString() << ' ' << text.text.toStdString()
                                 << " needs " << text.needed.width() << 'x' << text.needed.height()
                                 << ", has " << text.room.width() << 'x' << text.room.height();
    }
    for (const QString& name : expectedControls)
        EXPECT_TRUE(shown.contains(name)) << "no text shown by " << name.toStdString();
}

int expectDisabledLook(const QWidget& window) {
    int disabled = 0;
    for (const QWidget* control : namedControls(window)) {
        const std::optional<QPalette::ColorRole> role = textRole(*control);
        if (control->isEnabled() || !role)
            continue;
        ++disabled;
        EXPECT_EQ(control->palette().color(QPalette::Disabled, *role),
                  QApplication::palette(control).color(QPalette::Disabled, *role))
            << control->objectName().toStdString() << " looks enabled";
    }
    return disabled;
}

void expectControlPlaces(const QWidget& window, const std::vector<ControlPlace>& places) {
    for (const ControlPlace& place : places) {
        const auto* widget = window.findChild<QWidget*>(QString::fromLatin1(place.name));
        if (!widget) {
            ADD_FAILURE() << "no control " << place.name;
            continue;
        }
        if (qobject_cast<const QLabel*>(widget)) {
            EXPECT_EQ(widget->pos(), place.place.topLeft()) << place.name;
            EXPECT_EQ(widget->size().expandedTo(place.place.size()), widget->size()) << place.name;
        } else {
            EXPECT_EQ(widget->geometry(), place.place) << place.name;
        }
    }
}

QStringList tabOrderOf(const QWidget& window, const QStringList& controls) {
    QStringList chain;
    QWidget* widget = window.findChild<QWidget*>(controls.value(0));
    if (!widget)
        return chain;
    do {
        if (controls.contains(widget->objectName()) && !chain.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget->objectName() != controls.first());
    return chain;
}
