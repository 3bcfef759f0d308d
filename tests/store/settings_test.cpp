#include "store/settings.h"
#include "store/store_error.h"
#include "store_test_support.h"

#include <QSettings>
#include <limits>

namespace {

// Each test gets a settings location of its own; the file is what another program would read.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    QString settingsFile() const {
        return QDir(location).filePath(QStringLiteral("Pelvarix/smenograd.conf"));
    }
    void writeSettingsText(const QByteArray& text) const {
        QDir(location).mkpath(QStringLiteral("Pelvarix"));
        WriteFileBytes(settingsFile(), text);
    }
    // QSettings keeps a parsed file while its time stamp and size stay the same, so each case
    // of a table gets a file of its own rather than a rewrite within the same millisecond.
    void useFreshLocation() {
        location = dir.filePath(QString::number(++locations));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, location);
    }

    QTemporaryDir dir;
    QString location = dir.path();
    int locations = 0;
};

} // namespace

TEST_F(SettingsTest, MissingSettingsGiveTheDefault) {
    EXPECT_EQ(Settings::readInteger("index", "index", 5), 5);
    EXPECT_EQ(Settings::readSelectedIndex(), 0);
    EXPECT_EQ(Settings::readHandshake(), 0);
    writeSettingsText("[index]\nother=3\n");
    EXPECT_EQ(Settings::readSelectedIndex(), 0);
}

TEST_F(SettingsTest, StoredTextReadsAsItsDecimalNumberOrTheDefault) {
    struct Case {
        QByteArray stored;
        int expected;
    };
    for (const Case& c :
         {Case{"", -7}, Case{"12", 12}, Case{"-1", -1}, Case{"0", 0}, Case{"65535", 65535},
          Case{"2147483647", 2147483647}, Case{"-2147483648", std::numeric_limits<int>::min()},
          Case{"2147483648", -7}, Case{"99999999999999999999", -7}, Case{"abc", -7},
          Case{"12abc", -7}, Case{"-", -7}, Case{"+5", -7}, Case{"0x10", -7}, Case{"1.5", -7},
          Case{"\"\"", -7}, Case{"\"1 2\"", -7}}) {
        useFreshLocation();
        writeSettingsText("[novoplan]\nnovoplan=" + c.stored + "\n");
        EXPECT_EQ(Settings::readInteger("novoplan", "novoplan", -7), c.expected)
            << c.stored.toStdString();
    }
}

TEST_F(SettingsTest, ValueThatIsNotTextIsAnError) {
    for (const QByteArray& stored :
         {QByteArray("@ByteArray(12)"), QByteArray("1, 2"), QByteArray("@Rect(1 2 3 4)"),
          QByteArray("@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0\\x5)")}) {
        useFreshLocation();
        writeSettingsText("[index]\nindex=" + stored + "\n");
        try {
            Settings::readSelectedIndex();
            ADD_FAILURE() << "read " << stored.toStdString();
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr("index/index"));
        }
    }
}

TEST_F(SettingsTest, WritesDecimalTextUnderSectionAndName) {
    Settings::writeSelectedIndex(-1);
    Settings::writeHandshake(0);
    EXPECT_EQ(Settings::readSelectedIndex(), -1);
    const QByteArray text = ReadFileBytes(settingsFile());
    EXPECT_TRUE(text.contains("[index]\nindex=-1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[novoplan]\nnovoplan=0\n")) << text.toStdString();
}

TEST_F(SettingsTest, HandshakeRisesByOneFromItsStoredValue) {
    Settings::raiseHandshake();
    EXPECT_EQ(Settings::readHandshake(), 1) << "the first raise starts from the default 0";
    Settings::writeHandshake(1);
    Settings::raiseHandshake();
    EXPECT_EQ(Settings::readHandshake(), 2);
    writeSettingsText("[novoplan]\nnovoplan=junk\n");
    Settings::raiseHandshake();
    EXPECT_EQ(Settings::readHandshake(), 1);
    Settings::writeHandshake(std::numeric_limits<int>::max());
    Settings::raiseHandshake();
    EXPECT_EQ(Settings::readHandshake(), std::numeric_limits<int>::min());
    EXPECT_EQ(Settings::readSelectedIndex(), 0) << "the two settings are apart";
}

TEST_F(SettingsTest, WriteThatCannotReachItsFileIsAnError) {
    WriteFileBytes(dir.filePath(QStringLiteral("Pelvarix")), "a file where the folder should be");
    EXPECT_THROW(Settings::writeHandshake(1), StoreError);
}
