// Bakes a JPEG into the picture form that the programs show without decoding:
//   bake_picture <picture.jpg> <baked picture>
#include "baked_picture.h"
#include "jpeg_image.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake_picture <picture.jpg> <baked picture>\n");
        return 2;
    }
    const QString sourceName = QFile::decodeName(argv[1]);
    QFile source(sourceName);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bake_picture: cannot read %s\n", argv[1]);
        return 1;
    }
    try {
        QSaveFile baked(QFile::decodeName(argv[2]));
        if (!baked.open(QIODevice::WriteOnly) ||
            baked.write(bakePicture(decodeJpeg(source.readAll(), sourceName))) < 0 ||
            !baked.commit()) {
            std::fprintf(stderr, "bake_picture: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bake_picture: %s\n", error.what());
        return 1;
    }
    return 0;
}
