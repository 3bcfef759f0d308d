/*
 * Checks decodeJpeg against one picture file: broken bytes must end in a PlatformError whose text
 * holds the name passed in, and the whole file must decode to the same image that QImage reads
 * from it.
 */
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <platform/jpeg_image.h>
#include <platform/platform_error.h>

TEST(JpegTest, DamagedDataFailsWithAnErrorNamingThePicture) {
    QFile file(QStringLiteral(SLIDE_PICTURE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    // Three kinds of damage: no bytes, bytes that are no JPEG at all, and a real beginning cut off
    // after 300 bytes.
    for (const QByteArray& damaged : {QByteArray(), QByteArray("not a picture"), whole.left(300)}) {
        try {
            decodeJpeg(damaged, QStringLiteral("slide1.jpg"));
            ADD_FAILURE() << "decoded " << damaged.size() << " bytes";
        } catch (const PlatformError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("slide1.jpg")));
        }
    }
}

// The toolkit's own reader uses the same library: the same pixels, in the layout painted.
TEST(JpegTest, DecodesTheSamePixelsAsTheToolkitsReader) {
    QFile file(QStringLiteral(SLIDE_PICTURE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const QImage decoded = decodeJpeg(data, QStringLiteral("slide1.jpg"));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    // QImage's comparison also takes the format into account, so the reference is converted before
    // the two are compared.
    const QImage reference = QImage::fromData(data, "JPEG").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());
    EXPECT_EQ(decoded, reference);
}
