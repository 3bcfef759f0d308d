// Bakes a JPEG into the picture form that the programs show without decoding:
//   bake_picture <picture.jpg> <baked picture>
#include "baked_picture.h"
#include "jpeg_image.h"
#include "saved_file.h"

#include <QFile>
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
        saveWhole(QFile::decodeName(argv[2]),
                  bakePicture(decodeJpeg(source.readAll(), sourceName)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bake_picture: %s\n", error.what());
        return 1;
    }
    return 0;
}
