// Bakes the toolkit's group box frame into a source file of the programs, so that they paint it
// without decoding it:
//   bake_style_picture <output.cpp>
#include "style_pictures.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QWidget>
#include <cstdio>

// Reads the frame picture out of the toolkit's resources, writes its pixels as C++ source text in
// memory and saves that in one write. Returns 2 for a wrong call, 1 when reading or writing fails
// and 0 on success.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake_style_picture <output.cpp>\n");
        return 2;
    }
    // The picture lies in the widgets library's resources, there once the library is loaded.
    if (QWidget::staticMetaObject.className() == nullptr)
        return 1;
    const QString path = QString::fromLatin1(kGroupBoxFramePath);
    const QFileInfo file(path);
    // Converting an unreadable, null picture gives a null one again, so one check after it is
    // enough. The format makes each pixel one 32-bit word, as QRgb is.
    const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "bake_style_picture: cannot read %s\n", kGroupBoxFramePath);
        return 1;
    }
    QByteArray source = "// Made by bake_style_picture from the toolkit's " +
                        QByteArray(kGroupBoxFramePath) +
                        "\n#include \"platform/style_pictures.h\"\n\nnamespace {\n\n"
                        "const std::uint32_t kPixels[] = {\n";
    for (int row = 0; row < picture.height(); ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
        // An opaque red pixel becomes "0xffff0000U,"; leading zeros are dropped, so a wholly
        // transparent black one is "0x0U,".
        for (int column = 0; column < picture.width(); ++column)
            source += "0x" + QByteArray::number(pixels[column], 16) + "U,\n";
    }
    // The values fill BakedStylePicture by position: width, height, pixels, modification time in
    // seconds, size in bytes. A change in that type's member order must be followed here.
    source += "};\n\n} // namespace\n\nconst BakedStylePicture kBakedGroupBoxFrame{" +
              QByteArray::number(picture.width()) + ", " + QByteArray::number(picture.height()) +
              ", kPixels, " + QByteArray::number(file.lastModified().toSecsSinceEpoch()) + ", " +
              QByteArray::number(file.size()) + "};\n";
    QFile output(QFile::decodeName(argv[1]));
    // A short write counts as a failure too.
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size()) {
        std::fprintf(stderr, "bake_style_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
