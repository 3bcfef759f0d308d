/*
 * Emits the signal first, so directly connected slots finish before the popup is built.
 */
#include "drop_down_list.h"

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {}

void DropDownList::showPopup() {
    Q_EMIT droppingDown();
    QComboBox::showPopup();
}
