#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>

// The frame of the style's group boxes, a picture file of the toolkit's own resources.
inline constexpr char kGroupBoxFramePath[] =
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";

// A picture file of the toolkit, read while the programs are built (bake_style_picture), with
// what the toolkit knows the file by.
struct BakedStylePicture {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr; // 0xAARRGGBB, rows one after another
    qint64 modified = 0;                   // the file's time, in seconds since 1970
    qint64 fileSize = 0;
};
extern const BakedStylePicture kBakedGroupBoxFrame;

// The key under which the toolkit keeps the picture of a file that it has read, and under which it
// looks for it before it reads the file again.
QString pictureFileKey(const QString& path, qint64 modified, qint64 fileSize);

// Puts the style's pictures where the toolkit looks before it reads their files, so that the first
// group box paints without loading the image readers and decoding its frame. Only while the
// toolkit's file is the one baked: a toolkit of another version reads its own.
void keepStylePictures();
