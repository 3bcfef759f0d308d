#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

// A picture kept as the words it is painted from (0xffRRGGBB in the machine's byte order) after
// a short header, so that showing it decodes nothing. The build bakes the JPEG sources into it
// (bake_picture) for the program and the machine that it builds.
QByteArray bakePicture(const QImage& picture);

// The picture over the bytes themselves, which must outlive it, when they lie on a word bound
// (rcc lays files whose sizes are multiples of four so); a copy otherwise. Throws PlatformError
// naming the picture when the bytes are not a baked picture.
QImage bakedPicture(QByteArrayView bytes, const QString& pictureName);
