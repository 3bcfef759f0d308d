#include "style_pictures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>

namespace {

// The value's bytes from the lowest, each as two hexadecimal digits, the lower half first: the
// form of the toolkit's key.
template <typename Value> QString bytesInHex(Value value) {
    constexpr char kDigits[] = "0123456789abcdef";
    QString text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t k = 0; k < sizeof value; ++k) {
        text += QLatin1Char(kDigits[bytes[k] & 0xf]);
        text += QLatin1Char(kDigits[bytes[k] >> 4]);
    }
    return text;
}

void keepStylePicture(const QString& path, const BakedStylePicture& baked) {
    const QFileInfo file(path);
    const qint64 modified = file.lastModified().toSecsSinceEpoch();
    if (modified != baked.modified || file.size() != baked.fileSize)
        return;
    const QImage picture(reinterpret_cast<const uchar*>(baked.pixels), baked.width, baked.height,
                         static_cast<qsizetype>(baked.width) * 4, QImage::Format_ARGB32);
    QPixmapCache::insert(pictureFileKey(path, modified, file.size()), QPixmap::fromImage(picture));
}

} // namespace

QString pictureFileKey(const QString& path, qint64 modified, qint64 fileSize) {
    // The last part is the kind of picture, 0 for a pixmap.
    return QStringLiteral("qt_pixmap") + QFileInfo(path).absoluteFilePath() +
           bytesInHex(static_cast<uint>(modified)) + bytesInHex(fileSize) + bytesInHex(0U);
}

void keepStylePictures() {
    keepStylePicture(QString::fromLatin1(kGroupBoxFramePath), kBakedGroupBoxFrame);
}
