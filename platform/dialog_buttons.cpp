/*
 * Connects the OK and Cancel buttons of a dialog to accepting and rejecting it, and can also lay
 * the two out in a row.
 */
#include "dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

void connectOkCancel(QDialog& dialog, QPushButton& ok, QPushButton& cancel) {
    ok.setDefault(true);
    QObject::connect(&ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(&cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

QHBoxLayout* okCancelRow(QDialog& dialog, QPushButton& ok, QPushButton& cancel) {
    connectOkCancel(dialog, ok, cancel);
    auto* row = new QHBoxLayout;
    // The stretch takes the spare width and so pushes both buttons to the right.
    row->addStretch();
    row->addWidget(&ok);
    row->addWidget(&cancel);
    return row;
}
