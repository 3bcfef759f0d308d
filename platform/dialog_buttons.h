#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The buttons of the small dialogs.
inline const QString kOkButtonText = QStringLiteral("OK");
inline const QString kCancelButtonText = QStringLiteral("Отмена");

// OK, the default button, accepts the dialog; Cancel rejects it.
void connectOkCancel(QDialog& dialog, QPushButton& ok, QPushButton& cancel);
// The two at the right of a row, connected so.
QHBoxLayout* okCancelRow(QDialog& dialog, QPushButton& ok, QPushButton& cancel);
