/*
 * Words the error for an unreadable picture, filling in both values in one pass so that a %2
 * inside the name stays literal.
 */
#include "platform_error.h"

#include "qt_text.h"

PlatformError unreadablePicture(const QString& pictureName, const QString& reason) {
    return PlatformError(toUtf8(
        QStringLiteral("Не удаётся прочитать картинку \"%1\": %2.").arg(pictureName, reason)));
}
