#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>
#include <platform/baked_picture.h>
#include <platform/platform_error.h>

namespace {

QImage sample() {
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 * x, 80 * y, 7 * x + y));
    return image;
}

} // namespace

// Shown over the stored bytes when they lie on a word bound, copied when they do not: the same
// pixels either way, and a picture over the bytes takes no memory of its own.
TEST(BakedPictureTest, GivesBackThePixelsItWasBakedFrom) {
    const QByteArray baked = bakePicture(sample());
    const QImage over = bakedPicture(baked, QStringLiteral("sample"));
    EXPECT_EQ(over, sample());
    EXPECT_EQ(over.constBits(), reinterpret_cast<const uchar*>(baked.constData()) + 12);

    const QByteArray shifted = QByteArray(1, '\0') + baked;
    const QImage copied = bakedPicture(QByteArrayView(shifted).sliced(1), QStringLiteral("sample"));
    EXPECT_EQ(copied, sample());
    EXPECT_EQ(reinterpret_cast<quintptr>(copied.constBits()) % 4, 0U);
}

TEST(BakedPictureTest, RefusesBytesThatAreNotABakedPictureNamingIt) {
    const QByteArray baked = bakePicture(sample());
    QByteArray otherMagic = baked;
    otherMagic[0] = 'J';
    QImage tooWide(4097, 1, QImage::Format_RGB32);
    tooWide.fill(Qt::white);
    const QByteArray empty = bakePicture(QImage(0, 0, QImage::Format_RGB32));
    for (const QByteArray& damaged : {QByteArray(), baked.left(11), baked.chopped(4), baked + "x",
                                      otherMagic, bakePicture(tooWide), empty}) {
        try {
            bakedPicture(damaged, QStringLiteral("slide1"));
            ADD_FAILURE() << "read " << damaged.size() << " bytes";
        } catch (const PlatformError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("\"slide1\"")));
        }
    }
}
