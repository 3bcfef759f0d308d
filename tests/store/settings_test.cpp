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
    EXPECT_EQ(Settings::ReadInteger(QStringLiteral("index"), QStringLiteral("index"), 5), 5);
    EXPECT_EQ(Settings::ReadSelectedIndex(), 0);
    EXPECT_EQ(Settings::ReadHandshake(), 0);
    writeSettingsText("[index]\nother=3\n");
    EXPECT_EQ(Settings::ReadSelectedIndex(), 0);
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
        EXPECT_EQ(Settings::ReadInteger(QStringLiteral("novoplan"), QStringLiteral("novoplan"), -7),
                  c.expected)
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
            Settings::ReadSelectedIndex();
            ADD_FAILURE() << "read " << stored.toStdString();
        } catch (const StoreError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("index/index"))) << error.what();
        }
    }
}

TEST_F(SettingsTest, WritesDecimalTextUnderSectionAndName) {
    Settings::WriteSelectedIndex(-1);
    Settings::WriteHandshake(0);
    EXPECT_EQ(Settings::ReadSelectedIndex(), -1);
    const QByteArray text = ReadFileBytes(settingsFile());
    EXPECT_TRUE(text.contains("[index]\nindex=-1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[novoplan]\nnovoplan=0\n")) << text.toStdString();
}

TEST_F(SettingsTest, HandshakeRisesByOneFromItsStoredValue) {
    Settings::RaiseHandshake();
    EXPECT_EQ(Settings::ReadHandshake(), 1) << "the first raise starts from the default 0";
    Settings::WriteHandshake(1);
    Settings::RaiseHandshake();
    EXPECT_EQ(Settings::ReadHandshake(), 2);
    writeSettingsText("[novoplan]\nnovoplan=junk\n");
    Settings::RaiseHandshake();
    EXPECT_EQ(Settings::ReadHandshake(), 1);
    Settings::WriteHandshake(std::numeric_limits<int>::max());
    Settings::RaiseHandshake();
    EXPECT_EQ(Settings::ReadHandshake(), std::numeric_limits<int>::min());
    EXPECT_EQ(Settings::ReadSelectedIndex(), 0) << "the two settings are apart";
}

TEST_F(SettingsTest, WriteThatCannotReachItsFileIsAnError) {
    WriteFileBytes(dir.filePath(QStringLiteral("Pelvarix")), "a file where the folder should be");
    EXPECT_THROW(Settings::WriteHandshake(1), StoreError);
}
