#pragma once

#include <QString>

// The buttons that the viewer's resizable windows share, in the same words in each.
inline const QString kPrintButtonText = QStringLiteral("Печать…");
inline const QString kSavePdfButtonText = QStringLiteral("Сохранить PDF…");
inline const QString kCloseButtonText = QStringLiteral("Закрыть");
