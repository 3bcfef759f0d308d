/*
 * Runs the settings store on real files in temporary folders and takes Qt's QSettings as the
 * measure of how the format reads. The fixture points both at one location, so a file made by
 * hand, by Qt or by the store can be read by each side and the answers compared. The helpers build
 * a new SettingsFile or QSettings on each call, so values pass from step to step through the file
 * and not through an object. The later cases turn to failures and their messages, links,
 * leftovers, locks and two processes writing at once.
 */
#include "store/file_access.h"
#include "store/settings.h"
#include "store/settings_file.h"
#include "store/store_error.h"
#include "store_test_support.h"

#include <QRect>
#include <QSettings>
#include <limits>
#include <pwd.h>
#include <random>
#include <support/lock_holder.h>
#include <support/store_worker.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The fallback given to readInteger and also returned by qtReading, so that both readers answer
// alike for a key that is absent or holds no number.
constexpr int kDefault = -7;
// Marks a value that is not text. It is one above the smallest int because -2147483648 itself is a
// number that a stored text can give.
constexpr int kWrongType = std::numeric_limits<int>::min() + 1;

// Each case gets a settings location of its own, for the store and for Qt's settings class, whose
// files are what another program would read and write. Qt's class keeps a parsed file while its
// time stamp and size stay the same, so a case never rewrites a file that it has read already.
class SettingsTest : public testing::Test {
protected:
    // A failed ASSERT here is fatal, and GoogleTest then skips the test body, so no case runs
    // without its folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        useFreshLocation();
    }
    // Only names the next folder, "1", "2" and so on, without creating it. SetUp takes "1", so the
    // first call inside a case moves on to "2". setPath holds for the whole process but reaches
    // only QSettings objects built afterwards, so none may be kept across this call.
    void useFreshLocation() {
        location = dir.filePath(QString::number(++locations));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, location);
    }
    // Passes the location as the configuration folder and no home. The location is absolute, which
    // matters: a relative one would be passed over in favour of a home folder.
    SettingsFile settings() const {
        return SettingsFile(
            Settings::filePathFor(QFile::encodeName(location).constData(), nullptr));
    }
    // Spelled out here rather than asked of the store, so that a store looking elsewhere would not
    // find the files that the cases lay down.
    QString settingsFile() const {
        return QDir(location).filePath(QStringLiteral("Pelvarix/smenograd.conf"));
    }
    QString settingsFolder() const { return QFileInfo(settingsFile()).path(); }
    void writeSettingsText(const QByteArray& text) const {
        // The location may not exist yet; mkpath makes it along with the subfolder, and this has
        // to come before the file is written.
        QDir(location).mkpath(QStringLiteral("Pelvarix"));
        writeFileBytes(settingsFile(), text);
    }
    QByteArray settingsText() const { return readFileBytes(settingsFile()); }
    // QSettings writes pending changes in its destructor, so a setValue on the temporary returned
    // here is on disk by the end of that statement.
    static QSettings qtSettings() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Pelvarix"),
                         QStringLiteral("smenograd"));
    }

    // What each reader makes of the key: its number, kDefault, or kWrongType.
    int storeReading(std::string_view section) const {
        try {
            return settings().readInteger(section, section, kDefault);
        } catch (const StoreError&) {
            return kWrongType;
        }
    }
    static int qtReading(const QString& section) {
        // An absent key and a stored @Invalid() both come back as an invalid QVariant and so count
        // as missing.
        const QVariant value = qtSettings().value(section + u'/' + section);
        if (!value.isValid())
            return kDefault;
        // A list such as "1, 2" or a typed value such as @Rect(1 2 3 4) arrives as something other
        // than QString. Text goes on to parseDecimal, where "abc" falls back to kDefault.
        if (value.typeId() != QMetaType::QString)
            return kWrongType;
        return parseDecimal(value.toString().toStdString()).value_or(kDefault);
    }
    // Every key that Qt's class sees, with its value.
    static QMap<QString, QVariant> qtView() {
        QSettings settings = qtSettings();
        QMap<QString, QVariant> view;
        // allKeys goes down into the sections, so the map's keys have the form "index/index",
        // which is how a case can replace single entries in it.
        for (const QString& key : settings.allKeys())
            view.insert(key, settings.value(key));
        return view;
    }

    // Removes itself and everything below it with the fixture, so the locations need no clean-up.
    QTemporaryDir dir;
    QString location;
    // Raised before each use and never reset, so no two locations of a case share a name.
    int locations = 0;
};

// Texts made of the pieces that the settings class treats specially, with a fixed seed.
class TrickySettingsTexts {
public:
    // Joins 1 to 12 random pieces. About half of the texts start inside the value of index/index,
    // where quotes, escapes and type marks matter; the others start from nothing and may never
    // form a section. The pieces hold escapes spelled out, such as a backslash and a 0, and no
    // real zero byte, at which += would stop.
    QByteArray next() {
        static const char* const pieces[] = {
            "[index]",    "[novoplan]", "[Index]",    "[ index ]",   "[General]",
            "index",      "novoplan",   "ind%65x",    "=",           "5",
            "-3",         "65537",      "2147483648", "\"",          "\\",
            ",",          ";",          " ",          "\t",          "\n",
            "\n",         "\r\n",       "@String(",   "@ByteArray(", "@Rect(1 2 3 4)",
            "@Size(1 2)", ")",          "@@",         "@Invalid()",  "\\x31",
            "\\0",        "\\n",        "#",          "abc",         "\xD1\x8F",
            "["};
        // Both ends of the distribution can be drawn, hence the - 1. The newline is listed twice
        // and so comes up twice as often as the other pieces.
        std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
        std::uniform_int_distribution<int> length(1, 12);
        QByteArray text = random() % 2 ? QByteArray("[index]\nindex=") : QByteArray();
        for (int i = length(random); i > 0; --i)
            text += pieces[piece(random)];
        return text;
    }

private:
    // The constant seed makes each new generator repeat the same texts with a given standard
    // library, so a failing one comes back on the next run. Adding, removing or reordering pieces
    // changes the texts that follow.
    std::mt19937 random{1003};
};

} // namespace

// The comparisons below rest on this. Were the paths different, one side would look at a file that
// is not there, and the two could agree on defaults without having read the same text.
TEST_F(SettingsTest, FileIsWhereQtSettingsKeepsIt) {
    EXPECT_EQ(fromPath(settings().path()), qtSettings().fileName());
}

// A relative configuration folder would put the settings where the program runs; without a home
// the account's own home folder is taken.
TEST(SettingsFilePath, ComesFromTheConfigurationFolderOrTheHome) {
    // getpwuid returns storage that a later call may overwrite, so the folder is copied into a
    // path of its own right away.
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const std::filesystem::path accountHome = account->pw_dir;
    struct Case {
        const char* configHome;
        const char* home;
        std::filesystem::path expected;
    };
    // An empty variable counts as an unset one, for both folders. "relative" is passed over and
    // the home used, while an absolute configuration folder is enough without a home.
    for (const Case& c :
         {Case{"/etc/xdg-user", "/home/someone", "/etc/xdg-user/Pelvarix/smenograd.conf"},
          Case{nullptr, "/home/someone", "/home/someone/.config/Pelvarix/smenograd.conf"},
          Case{"", "/home/someone", "/home/someone/.config/Pelvarix/smenograd.conf"},
          Case{"relative", "/home/someone", "/home/someone/.config/Pelvarix/smenograd.conf"},
          Case{"/etc/xdg-user", nullptr, "/etc/xdg-user/Pelvarix/smenograd.conf"},
          Case{nullptr, nullptr, accountHome / ".config/Pelvarix/smenograd.conf"},
          Case{nullptr, "", accountHome / ".config/Pelvarix/smenograd.conf"}}) {
        // A std::string must not be built from a null pointer, so null is printed as "(unset)"; an
        // empty value shows as a blank.
        SCOPED_TRACE(std::string(c.configHome ? c.configHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(Settings::filePathFor(c.configHome, c.home), c.expected);
    }
}

// At first there is no file and not even a folder, since SetUp only names the location.
TEST_F(SettingsTest, MissingSettingsGiveTheDefault) {
    EXPECT_EQ(settings().readInteger("index", "index", 5), 5);
    EXPECT_EQ(settings().savedSelection(), 0);
    EXPECT_EQ(settings().handshake(), 0);
    // Now the file and the section exist and only the key is missing, which has to give the same
    // default.
    writeSettingsText("[index]\nother=3\n");
    EXPECT_EQ(settings().savedSelection(), 0);
}

TEST_F(SettingsTest, StoredTextReadsAsItsDecimalNumberOrTheDefault) {
    struct Case {
        QByteArray stored;
        int expected;
    };
    // The default -7 is the result of no readable row, so it always means that the text was turned
    // down. 2147483647 is the largest int; 2147483648 is one more and gives -7 instead of wrapping
    // round to a negative number. A plus sign, a hexadecimal prefix and trailing letters are
    // refused, while quotes, a comment after the value, @String() and character escapes are undone
    // before the number is read. In the last row the escaped zero ends the number, leaving 12.
    for (const Case& c : {Case{"", -7},
                          Case{"12", 12},
                          Case{"-1", -1},
                          Case{"0", 0},
                          Case{"65535", 65535},
                          Case{"65537", 65537},
                          Case{"2147483647", 2147483647},
                          Case{"-2147483648", std::numeric_limits<int>::min()},
                          Case{"2147483648", -7},
                          Case{"99999999999999999999", -7},
                          Case{"abc", -7},
                          Case{"12abc", -7},
                          Case{"-", -7},
                          Case{"+5", -7},
                          Case{"0x10", -7},
                          Case{"1.5", -7},
                          Case{"\"\"", -7},
                          Case{"\"1 2\"", -7},
                          Case{"\"12\"", 12},
                          Case{" 12 ; note", 12},
                          Case{"@String(12)", 12},
                          Case{"\\x31\\x32", 12},
                          Case{"12\\0junk", 12}}) {
        useFreshLocation();
        writeSettingsText("[novoplan]\nnovoplan=" + c.stored + "\n");
        EXPECT_EQ(settings().readInteger("novoplan", "novoplan", -7), c.expected)
            << c.stored.toStdString();
    }
}

// The error is shown once; after it the value counts as missing, so that what needs it (the
// viewer's list) still works, and a write replaces it.
TEST_F(SettingsTest, ValueOfAnotherTypeIsAnErrorOnceThenCountsAsMissing) {
    // The second value is a list because its comma stands outside quotes; the others carry a type
    // mark that is not @String.
    for (const QByteArray& stored :
         {QByteArray("@ByteArray(12)"), QByteArray("1, 2"), QByteArray("@Rect(1 2 3 4)"),
          QByteArray("@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0\\x5)")}) {
        SCOPED_TRACE(stored.toStdString());
        useFreshLocation();
        writeSettingsText("[index]\nindex=" + stored + "\n");
        try {
            // Without the ADD_FAILURE a read that returned quietly would pass. The SettingsFile
            // made here is gone by the next call, so the store has to remember outside that object
            // that the error was told.
            settings().savedSelection();
            ADD_FAILURE() << "read " << stored.toStdString();
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr("\"index/index\""));
            EXPECT_THAT(error.what(), HasSubstr("неверный тип"));
        }
        // The file has not changed since the throw, and the same value now gives the default 0.
        EXPECT_EQ(settings().savedSelection(), 0);
        settings().saveSelection(3);
        EXPECT_EQ(settings().savedSelection(), 3);
    }
}

// Hand-made files and generated ones full of quotes, escapes, comments, lists and typed values
// read as Qt's settings class reads them.
TEST_F(SettingsTest, EveryFileReadsAsQtSettingsReadsIt) {
    // No expected numbers are listed, since Qt's own reading is the expectation. Among these are a
    // byte order mark, repeated keys and sections, Windows line ends, unclosed quotes and
    // brackets, a line continued by a backslash, and keys that differ in case or are written with
    // an escape.
    std::vector<QByteArray> texts = {"\xEF\xBB\xBF[index]\nindex=5\n",
                                     "[index]\nindex=5\nindex=6\n",
                                     "[index]\nindex=5\n[novoplan]\nnovoplan=1\n[index]\nindex=7\n",
                                     "[ index ] junk\nindex=5\n",
                                     "[index]\n  index  =  5  ; note\n",
                                     "[index]\n#index=5\n",
                                     "[index]\nindex=@Rect(1 2 3)\n",
                                     "[index]\nindex=@Invalid()\n",
                                     "[index]\nind%65x=5\n",
                                     "[Index]\nindex=5\n",
                                     "[index]\nindex=\"5\n",
                                     "[index]\r\nindex=5\r\n",
                                     "[index]\nindex=1\\\n2\n",
                                     "[index]\nindex=\"1;2\"\n",
                                     "[index]\nindex=@@5\n",
                                     "[index]\nindex=5 \\\n",
                                     "; [index]\nindex=5\n",
                                     "[index]\nindex=\\\"5\\\"\n",
                                     "[index]\nindex=\"5\" \n",
                                     "[index]\nindex=\"\",\n",
                                     "[index]\nindex=\\x35\\x",
                                     "[index]\nindex=\\065\n",
                                     "index=9\n[index]\n",
                                     "[index]\nindex=5\n[novoplan]\nindex=6\n",
                                     "[general]\nindex=1\n[index]\nindex=2\n",
                                     "[index\nindex=5\n"};
    // The 1500 generated texts join the 26 above, and both keys are looked up in each.
    TrickySettingsTexts generated;
    for (int i = 0; i < 1500; ++i)
        texts.push_back(generated.next());
    for (const QByteArray& text : texts) {
        useFreshLocation();
        writeSettingsText(text);
        // The store is asked once per key and location. A second reading of a wrongly typed value
        // would count as missing and give kDefault, while Qt's side would still say kWrongType.
        for (const char* section : {"index", "novoplan"})
            EXPECT_EQ(storeReading(section), qtReading(QString::fromLatin1(section)))
                << section << " in " << QString::fromUtf8(text).toStdString();
    }
}

TEST_F(SettingsTest, FilesThatQtSettingsWroteReadTheSame) {
    {
        // The block ends before the store reads, because the destructor of this object is what
        // surely puts the values on disk.
        QSettings settings = qtSettings();
        settings.setValue(QStringLiteral("index/index"), QStringLiteral("12"));
        settings.setValue(QStringLiteral("novoplan/novoplan"), QStringLiteral("-5"));
        // From here on the keys are neighbours that the store has to get past: a list, raw bytes,
        // quotes around a bracketed name, a section and key outside Latin, and a typed value in
        // the same section as the selection.
        settings.setValue(QStringLiteral("other/list"), QStringList{"a", "b,c"});
        settings.setValue(QStringLiteral("other/bytes"), QByteArray("\x01\x02;\n"));
        settings.setValue(QStringLiteral("other/quoted"), QStringLiteral(" \"x\" ; [index] "));
        settings.setValue(QStringLiteral("Группа/ключ с пробелом"), QStringLiteral("значение"));
        settings.setValue(QStringLiteral("index/more"), QRect(1, 2, 3, 4));
    }
    EXPECT_EQ(settings().savedSelection(), 12);
    EXPECT_EQ(settings().handshake(), -5);
}

// Qt's settings class sees the values written and every other key as before; the bytes outside
// the written value stay as they were.
TEST_F(SettingsTest, QtSettingsReadsWhatIsWrittenAndEverythingElseAsBefore) {
    struct Case {
        QByteArray before;
        QByteArray after; // after writing 3 as the selection
    };
    // An existing value is replaced in place and its spacing and comment stay. In the row with two
    // [index] sections the later index counts, so "4" becomes 3 and the earlier 1 is kept. A
    // missing key goes after the last line of its section, before the blank line and with the
    // file's own line ends. A missing section goes to the end after a blank line, and a last line
    // without a line end gets one first.
    const Case cases[] = {
        {"", "[index]\nindex=3\n"},
        {"[index]\nindex=1\n", "[index]\nindex=3\n"},
        {"; mine\n[index]\n  index = 17 ; kept\nx=1\n",
         "; mine\n[index]\n  index = 3 ; kept\nx=1\n"},
        {"[index]\r\nx=1\r\n\r\n[other]\r\ny=2", "[index]\r\nx=1\r\nindex=3\r\n\r\n[other]\r\ny=2"},
        {"[index]\nindex=1\n[other]\ny=\"a,b\"\n[index]\nz=2\nindex=\"4\"\n",
         "[index]\nindex=1\n[other]\ny=\"a,b\"\n[index]\nz=2\nindex=3\n"},
        {"[other]\ny=2", "[other]\ny=2\n\n[index]\nindex=3\n"},
        {"[index]\nz=2 ; last", "[index]\nz=2 ; last\nindex=3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        useFreshLocation();
        writeSettingsText(c.before);
        settings().saveSelection(3);
        EXPECT_EQ(settingsText(), c.after);
    }

    // Starts from the same seed as the reading test, so these are the first 500 of the texts used
    // there.
    TrickySettingsTexts generated;
    int unwritable = 0;
    for (int i = 0; i < 500; ++i) {
        const QByteArray before = generated.next();
        useFreshLocation();
        writeSettingsText(before);
        // Taken before the writes: the expectation is Qt's view of the old text with two entries
        // replaced, so a third key that changes or vanishes shows as a difference.
        QMap<QString, QVariant> expected = qtView();
        try {
            settings().saveSelection(3);
            settings().writeInteger("novoplan", "novoplan", -1);
        } catch (const StoreError&) {
            ++unwritable; // a file that ends inside quotes or after a backslash
            continue;
        }
        expected[QStringLiteral("index/index")] = QStringLiteral("3");
        expected[QStringLiteral("novoplan/novoplan")] = QStringLiteral("-1");
        // Qt has parsed the file at this location already and could answer from that copy, so the
        // written text is carried over to a location it has not seen.
        const QByteArray after = settingsText();
        useFreshLocation();
        writeSettingsText(after);
        EXPECT_EQ(qtView(), expected) << QString::fromUtf8(before).toStdString() << "\n=>\n"
                                      << QString::fromUtf8(after).toStdString();
    }
    // Keeps the skipped texts from emptying the test: at most 99 may be refused, so at least 401
    // of the 500 reach the comparison.
    EXPECT_LT(unwritable, 100);
}

// A text (a folder's path) written here reads the same in Qt's settings class, and one that Qt's
// class wrote reads the same here, whatever the characters that the form escapes or quotes.
TEST_F(SettingsTest, TextsReadTheSameInQtSettingsBothWays) {
    // The texts starting with @ would pass for type marks if written bare. The literal with
    // control characters is split because a hex escape takes in every hex digit that follows: \x01
    // directly before 2 would be read as \x012.
    const QString texts[] = {
        QStringLiteral("/home/пользователь/Календари"),
        QStringLiteral(" с пробелами по краям "),
        QStringLiteral("a;b,c=d"),
        QStringLiteral("кавычка \" и \\ обратная"),
        QStringLiteral("@String(x)"),
        QStringLiteral("@@"),
        QStringLiteral("tab\tline\nend\rx\x01"
                       "2\x1f"
                       "f"),
        QStringLiteral("[index]"),
        QString(),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        useFreshLocation();
        // The store writes into a file that already holds another key, and other/x is read back
        // below to show that it survived.
        writeSettingsText("[other]\nx=1\n");
        settings().writeText("calendar_files", "folder", text.toStdString());
        EXPECT_EQ(qtSettings().value(QStringLiteral("calendar_files/folder")).toString(), text)
            << settingsText().toStdString();
        EXPECT_EQ(qtSettings().value(QStringLiteral("other/x")).toString(), QStringLiteral("1"));
        EXPECT_EQ(settings().readText("calendar_files", "folder"), text.toStdString());

        // The other direction, in a file that Qt alone has written.
        useFreshLocation();
        qtSettings().setValue(QStringLiteral("calendar_files/folder"), text);
        EXPECT_EQ(settings().readText("calendar_files", "folder"), text.toStdString());
    }
    // An absent name gives no value at all, which a caller can tell from a stored empty text.
    EXPECT_EQ(settings().readText("calendar_files", "none"), std::nullopt);
}

TEST_F(SettingsTest, WritesDecimalTextUnderSectionAndName) {
    settings().saveSelection(-1);
    // Opened is stored as 0, and the text below shows that it is written out although a missing
    // value would read as 0 too.
    settings().setHandshake(Settings::HandshakeStep::Opened);
    EXPECT_EQ(settings().savedSelection(), -1);
    EXPECT_EQ(settingsText(), "[index]\nindex=-1\n\n[novoplan]\nnovoplan=0\n");
}

TEST_F(SettingsTest, HandshakeRisesByOneFromItsStoredValue) {
    settings().raiseHandshake();
    EXPECT_EQ(settings().handshake(), 1) << "the first raise starts from the default 0";
    // SavedOrClosed is stored as 1, so the raise gives 2.
    settings().setHandshake(Settings::HandshakeStep::SavedOrClosed);
    settings().raiseHandshake();
    EXPECT_EQ(settings().handshake(), 2);
    // Text that is no number counts as the default 0, so the raise gives 1 instead of failing.
    writeSettingsText("[novoplan]\nnovoplan=junk\n");
    settings().raiseHandshake();
    EXPECT_EQ(settings().handshake(), 1);
    // At the top the count wraps: 2147483647 raised by one reads back as -2147483648.
    settings().writeInteger("novoplan", "novoplan", std::numeric_limits<int>::max());
    settings().raiseHandshake();
    EXPECT_EQ(settings().handshake(), std::numeric_limits<int>::min());
    EXPECT_EQ(settings().savedSelection(), 0) << "the two settings are apart";
}

TEST_F(SettingsTest, SettingsThatCannotBeReachedFailWithARussianMessage) {
    struct Case {
        const char* what;
        // Called inside the loop, after useFreshLocation, so the captured location is the current
        // one and not that of the time when the table was built.
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a file where the folder should be",
         [&] { writeFileBytes(QDir(location).filePath(QStringLiteral("Pelvarix")), "x"); },
         "часть пути к нему не является папкой"},
        {"a folder where the file should be", [&] { QDir().mkpath(settingsFile()); },
         "это папка, а не файл"},
        {"a pipe where the file should be",
         [&] {
             QDir().mkpath(settingsFolder());
             ::mkfifo(QFile::encodeName(settingsFile()).constData(), 0644);
         },
         "это канал, а не обычный файл"},
    };
    // The pipe has to stay the last case: the check after the loop reads from the location that it
    // leaves behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useFreshLocation();
        // The first case puts a file straight into the location, which therefore has to exist.
        QDir().mkpath(location);
        c.make();
        try {
            settings().setHandshake(Settings::HandshakeStep::SavedOrClosed);
            ADD_FAILURE() << "wrote the settings";
        } catch (const StoreError& error) {
            // The message has to name the key as well as the cause.
            EXPECT_THAT(error.what(), HasSubstr("\"novoplan/novoplan\""));
            EXPECT_THAT(error.what(), HasSubstr(c.reason));
        }
    }
    // Reading a pipe would wait for a writer that never comes.
    EXPECT_THROW(settings().handshake(), StoreError);
}

// A file over the limit is told once and then reads as missing; every write fails with the
// message and leaves it untouched. One at the limit reads and writes as any other.
TEST_F(SettingsTest, FileOverItsLimitIsToldAndNeverRewritten) {
    const QByteArray head = "[index]\nindex=4\n";
    // Fills the file up to an exact size with a comment line, which leaves index at 4. The - 2 is
    // for the semicolon and the line end: with a 16-byte head, 65536 needs 65518 letters.
    const auto commentedUpTo = [&](qsizetype size) {
        return head + ';' + QByteArray(size - head.size() - 2, 'x') + '\n';
    };
    const auto limit = static_cast<qsizetype>(Settings::kMaxFileBytes);
    const std::string tooLarge = "он больше 65536 байт";

    writeSettingsText(commentedUpTo(limit));
    // A slip in the padding would make the test miss the boundary, so the size is checked first.
    ASSERT_EQ(settingsText().size(), limit);
    EXPECT_EQ(settings().savedSelection(), 4);
    // One digit replaces another, so the rewritten file stays exactly at the limit.
    settings().saveSelection(5);
    EXPECT_EQ(settings().savedSelection(), 5);

    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"one byte over", [&] { writeSettingsText(commentedUpTo(limit + 1)); }},
        {"100 MB with a hole",
         [&] {
             // The readable head comes first and resize then lengthens the file to 104857600 bytes
             // without writing them out, so index=4 is there but must not be given.
             writeSettingsText(head);
             QFile(settingsFile()).resize(100 * 1024 * 1024);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useFreshLocation();
        c.make();
        // Size and time are fixed once the file is complete and before the store touches it; a
        // change made after backdating would look like a write by the store.
        const qint64 size = QFileInfo(settingsFile()).size();
        backdate(settingsFile());
        try {
            settings().savedSelection();
            ADD_FAILURE() << "read an oversized file";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.what(), "Не удаётся прочитать файл настроек \"" +
                                        settings().path().string() + "\": " + tooLarge + ".");
        }
        EXPECT_EQ(settings().savedSelection(), 0) << "told once, then missing";
        // The telling goes by file and not by key: the handshake has not been read here before,
        // yet it gives 0 without an error.
        EXPECT_EQ(settings().handshake(), 0);
        try {
            settings().setHandshake(Settings::HandshakeStep::SavedOrClosed);
            ADD_FAILURE() << "rewrote an oversized file";
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr("\"novoplan/novoplan\""));
            EXPECT_THAT(error.what(), HasSubstr(tooLarge));
        }
        // The raise has to fail as well. Its read gives 0 without complaint by now, and writing 1
        // on the strength of that would replace the user's file.
        EXPECT_THROW(settings().raiseHandshake(), StoreError);
        EXPECT_FALSE(writtenSinceBackdated(settingsFile()));
        EXPECT_EQ(QFileInfo(settingsFile()).size(), size);
        // Hidden files are listed too, so a temporary file left by a refused write would show.
        EXPECT_EQ(QDir(settingsFolder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("smenograd.conf")});
    }
}

TEST_F(SettingsTest, LinkedSettingsFileIsWrittenWhereItPointsAndStaysALink) {
    // The target lies outside the settings folder, so a write that ignored the link would leave it
    // unchanged.
    const QString kept = dir.filePath(QStringLiteral("kept.conf"));
    writeFileBytes(kept, "[other]\ny=1\n");
    QDir().mkpath(settingsFolder());
    ASSERT_TRUE(QFile::link(kept, settingsFile()));
    settings().setHandshake(Settings::HandshakeStep::SavedAndClosed);
    // Renaming a new file over this path would put a plain file in place of the link; the store
    // has to replace the file it points to.
    EXPECT_TRUE(QFileInfo(settingsFile()).isSymLink());
    EXPECT_EQ(readFileBytes(kept), "[other]\ny=1\n\n[novoplan]\nnovoplan=2\n");
    EXPECT_EQ(settings().handshake(), 2);
}

// What a killed writer leaves, Qt's lock file among it, neither holds up the next one nor
// stays; the temporary files of this store go, nothing else does.
TEST_F(SettingsTest, LeftoversOfKilledWritersNeitherHoldUpNorStay) {
    writeSettingsText("[index]\nindex=1\n");
    const QString file = settingsFile();
    writeFileBytes(file + QStringLiteral(".lock"), "");
    // A name of the form that the store's own temporary files have, with a text cut off halfway.
    // The .backup file beside it differs only in its ending and must be left alone.
    writeFileBytes(file + QStringLiteral(".tmp-Ab12Cd"), "[index]\nind");
    writeFileBytes(file + QStringLiteral(".backup"), "a copy of the user's");
    settings().saveSelection(2);
    settings().setHandshake(Settings::HandshakeStep::SavedOrClosed);
    EXPECT_EQ(settings().savedSelection(), 2);
    // The names come sorted, as QDir does by default. Of the three files added above only the
    // .tmp- one is gone.
    EXPECT_EQ(QDir(settingsFolder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"smenograd.conf", "smenograd.conf.backup", "smenograd.conf.lock"}));
}

// A writer that another holds up gives up after a moment with a message, rather than wait for
// ever; once the other lets go it writes.
TEST_F(SettingsTest, WriterHeldUpByALiveOneGivesUpWithAMessage) {
    writeSettingsText("[index]\nindex=1\n");
    LockHolder holder(settingsFile());
    // Without this check a holder that failed to take the lock would let the write through, and
    // the failure would be blamed on the store.
    ASSERT_TRUE(holder.isHolding());
    try {
        settings().saveSelection(2);
        ADD_FAILURE() << "wrote settings that another process holds";
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), HasSubstr("файл занят другой программой"));
    }
    EXPECT_EQ(settings().savedSelection(), 1) << "a read needs no lock";
    // The lock has to be let go before the next write, which would otherwise give up like the
    // first.
    ASSERT_TRUE(holder.release());
    settings().saveSelection(2);
    EXPECT_EQ(settings().savedSelection(), 2);
}

// Each write reads the file and replaces it whole; without the lock, one program's write would
// undo the other's. Both values only ever rise.
TEST_F(SettingsTest, TwoProgramsWritingAtOnceLoseNothing) {
    constexpr int kWrites = 150;
    const QString file = fromPath(settings().path());
    // The workers are separate processes that know nothing of the fixture's location, so each gets
    // the file's path as an argument, along with its own key and the number of writes.
    StoreWorker selection(
        {QStringLiteral("write-setting"), file, QStringLiteral("index"), QString::number(kWrites)});
    StoreWorker handshake({QStringLiteral("write-setting"), file, QStringLiteral("novoplan"),
                           QString::number(kWrites)});
    int lastSelection = 0;
    int lastHandshake = 0;
    // Reads go on without a lock until both workers have ended. A half-written file would show
    // here as a missing value, 0, below what was seen before, and so would an older value put back
    // by the other writer, say 41 after 42.
    while (selection.running() || handshake.running()) {
        const int selectionNow = settings().savedSelection();
        const int handshakeNow = settings().handshake();
        ASSERT_GE(selectionNow, lastSelection);
        ASSERT_GE(handshakeNow, lastHandshake);
        lastSelection = selectionNow;
        lastHandshake = handshakeNow;
    }
    EXPECT_TRUE(selection.finish().isEmpty());
    EXPECT_TRUE(handshake.finish().isEmpty());
    // An update lost at the very end may slip past the loop, so the final values are checked as
    // well.
    EXPECT_EQ(settings().savedSelection(), kWrites);
    EXPECT_EQ(settings().handshake(), kWrites);
}
