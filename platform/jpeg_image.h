#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a baseline JPEG with libjpeg-turbo. Throws PlatformError naming the picture when the
// data is not a JPEG it can decode.
QImage decodeJpeg(const QByteArray& data, const QString& pictureName);
