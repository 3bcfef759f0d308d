/*
 * Compares the group box frame built into the program with the picture file it stands for, then
 * checks that keepStylePictures puts that frame into QPixmapCache under the key Qt uses for the
 * file. The cache is shared by the whole process, so the test empties it before each check.
 */
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <gtest/gtest.h>
#include <platform/style_pictures.h>

namespace {

const QString kFramePath = QString::fromLatin1(kGroupBoxFramePath);

QString frameKey() {
    const QFileInfo file(kFramePath);
    return pictureFileKey(kFramePath, file.lastModified().toSecsSinceEpoch(), file.size());
}

} // namespace

TEST(StylePictures, TheBakedGroupBoxFrameIsTheToolkitsOwn) {
    const QFileInfo file(kFramePath);
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(kBakedGroupBoxFrame.modified, file.lastModified().toSecsSinceEpoch());
    EXPECT_EQ(kBakedGroupBoxFrame.fileSize, file.size());
    // The image uses the baked pixels in place, without a copy; four bytes a pixel make a row
    // width * 4 bytes long.
    const QImage baked(reinterpret_cast<const uchar*>(kBakedGroupBoxFrame.pixels),
                       kBakedGroupBoxFrame.width, kBakedGroupBoxFrame.height,
                       static_cast<qsizetype>(kBakedGroupBoxFrame.width) * 4,
                       QImage::Format_ARGB32);
    EXPECT_EQ(baked, QImage(kFramePath).convertToFormat(QImage::Format_ARGB32));
}

// The toolkit keeps a file's picture under the same key once it has read it, and a kept picture
// gives the pixels of the file read.
TEST(StylePictures, TheFrameIsKeptWhereTheToolkitLooksForItsFile) {
    QPixmapCache::clear();
    const QImage read = QPixmap(kFramePath).toImage();
    QPixmap found;
    EXPECT_TRUE(QPixmapCache::find(frameKey(), &found)) << "the toolkit's own key";

    // Without this second clearing, the picture Qt has just read would be found even if
    // keepStylePictures did nothing.
    QPixmapCache::clear();
    keepStylePictures();
    ASSERT_TRUE(QPixmapCache::find(frameKey(), &found));
    EXPECT_EQ(found.toImage(), read);
    EXPECT_EQ(QPixmap(kFramePath).toImage(), read);
}
