#pragma once

#include <QComboBox>

// A pick-only list that tells its window just before the list opens, so that the window can
// still change the items that the user is about to see.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);
    void showPopup() override;

Q_SIGNALS:
    void droppingDown();
};
