#pragma once

#include <QString>

// The buttons of the small dialogs.
inline const QString kOkButtonText = QStringLiteral("OK");
inline const QString kCancelButtonText = QStringLiteral("Отмена");
