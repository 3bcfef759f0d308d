#include "store/cp1251.h"

#include <gtest/gtest.h>

TEST(Cp1251, CyrillicRoundTrips) {
    const QString alphabet =
        QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    const QByteArray bytes = ToCp1251(alphabet);
    EXPECT_EQ(bytes.size(), alphabet.size());
    EXPECT_EQ(FromCp1251(bytes), alphabet);
    EXPECT_EQ(ToCp1251(QStringLiteral("в день")), QByteArray("\xE2\x20\xE4\xE5\xED\xFC"));
    EXPECT_EQ(ToCp1251(QStringLiteral("Ёё№€")), QByteArray("\xA8\xB8\xB9\x88"));
}

TEST(Cp1251, CharactersItLacksBecomeOneQuestionMarkEach) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    for (const Case& c :
         {Case{QStringLiteral("ä"), "?"}, Case{QStringLiteral("a中b"), "a?b"},
          Case{QStringLiteral("😀день"), "?\xE4\xE5\xED\xFC"}, Case{QStringLiteral("ж😀😀"), "\xE6??"},
          Case{QString(QChar(0xD800)) + u'x', "?x"}})
        EXPECT_EQ(ToCp1251(c.text), c.bytes) << c.text.toStdString();
}

TEST(Cp1251, UndefinedByteReadsAsQuestionMark) {
    EXPECT_EQ(FromCp1251(QByteArray("a\x98z")), QStringLiteral("a?z"));
    EXPECT_EQ(FromCp1251(QByteArray("\0b", 2)), QString(QChar(0)) + u'b');
}

TEST(Cp1251, CutsByBytesAfterEncoding) {
    EXPECT_EQ(EncodeCut(QString(60, QChar(u'ш')), 50), QByteArray(50, '\xF8'));
    EXPECT_EQ(EncodeCut(QStringLiteral("中中中"), 2), QByteArray("??"));
    EXPECT_EQ(EncodeCut(QStringLiteral("абв"), 10), QByteArray("\xE0\xE1\xE2"));
    EXPECT_EQ(StoredForm(QString(49, QChar(u'x')) + QStringLiteral("яя"), 50),
              QString(49, QChar(u'x')) + QChar(u'я'));
}
