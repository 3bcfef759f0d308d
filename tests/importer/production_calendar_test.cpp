/*
 * Drives the production calendar dialog through its widgets and checks the outcome twice: in what
 * the window shows and in what the loader reads back from the data folder. A test opens the
 * dialog, picks a country, hands a file path to the faked file dialog and presses the add button,
 * after which the messages, errors and list rows can be compared. The fixture's recorded answers
 * and messages are shared by all these steps, so their order matters. One test adds good files for
 * two countries; the other feeds in damaged files and compares folder snapshots around each
 * attempt.
 */
#include "import_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <importer/production_calendar_dialog.h>
#include <platform/production_calendar_loader.h>
#include <platform/qt_text.h>
#include <store/production_calendar.h>

namespace {

// The New Year holidays of 2027 in the shipped data's form.
const QByteArray kTable2027 = "# дата\tвид дня\tпраздник\tперенесён с\n"
                              "2027-01-01\tвыходной\tНовогодние каникулы\t\n"
                              "2027-01-07\tвыходной\tРождество Христово\t\n"
                              "2027-01-08\tвыходной\t\t2027-01-02\n"
                              "2027-02-20\tрабочий\t\t\n"
                              "2027-02-22\tсокращённый\t\t\n";

// Two years in the common XML form.
const QByteArray kXml2028 = R"(<?xml version="1.0" encoding="UTF-8"?>
<calendar year="2028" lang="ru" country="by">
<holidays><holiday id="1" title="Новый год"/></holidays>
<days>
<day d="01.01" t="1" h="1"/>
<day d="01.03" t="1" f="01.08"/>
<day d="01.08" t="3"/>
<day d="03.07" t="2"/>
</days>
</calendar>
)";

QStringList itemsOf(const QComboBox& box) {
    QStringList items;
    for (int k = 0; k < box.count(); ++k)
        items << box.itemText(k);
    return items;
}

// The list shows this as a row of its own when a country has no added years, so the tests compare
// with a list of one row and not with an empty list.
const QString kNoYears = QStringLiteral("Добавленных годов нет.");

// The three-argument arg() fills all places in one pass, so a path that happens to hold "%3" is
// not taken for a place marker.
QString addedMessage(const char* country, const QString& path, const char* years) {
    return QStringLiteral("Годы производственного календаря (%1), добавленные из файла \"%2\": %3.")
        .arg(QString::fromUtf8(country), path, QString::fromLatin1(years));
}

// The path goes in last, after the year, so that no later arg() can replace a "%1" inside it.
QString yearRow(int year, const QString& path) {
    return QStringLiteral("%1 — из файла \"%2\"").arg(year).arg(path);
}

} // namespace

// The window's dialog for adding production calendar years: opened from its own button, its
// file dialog sharing the window's start folder.
class ProductionCalendarTest : public ImportTest {
protected:
    // Must come before the other helpers, which look their controls up under the window. It throws
    // because gtest's ASSERT macros need a void function, and there would be no dialog to return a
    // reference to.
    ProductionCalendarDialog& openDialog() {
        openWindow();
        // The window's first-run message, for the index it made.
        dialogs.messages.clear();
        click("productionCalendarButton");
        auto* dialog = window->findChild<ProductionCalendarDialog*>();
        if (!dialog)
            throw std::runtime_error("no production calendar dialog");
        return *dialog;
    }
    // The index follows the box's order: 0 Russia, 1 Belarus, 2 Kazakhstan.
    void chooseCountry(int index) {
        findControl<QComboBox>(*window, "countryBox")->setCurrentIndex(index);
    }
    void addFile(const QString& path) {
        // Set before the click, since the file dialog asks for its answer while the click is being
        // handled.
        dialogs.fileAnswers = {path};
        QTest::mouseClick(findControl<QPushButton>(*window, "addFileButton"), Qt::LeftButton);
    }
    QStringList listedYears() const {
        QStringList rows;
        auto* list = findControl<QListWidget>(*window, "yearList");
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        return rows;
    }
    std::filesystem::path userFolder() const { return userCalendarFolder(toPath(dir.path())); }
    // Reads the calendar anew from the data folder, so a check on it covers what was stored and
    // not what the widgets hold.
    ProductionCalendar keptCalendar(CalendarCountry country) const {
        return loadProductionCalendar(country, toPath(dir.path()));
    }

    // Source files are written here and not in the data folder, whose snapshot would otherwise
    // change with every file a test prepares.
    QTemporaryDir elsewhere;
};

// The table by its suffix, the XML by its first character, each kept for the country chosen and
// listed there with the file it came from; a later file replaces only its own years.
TEST_F(ProductionCalendarTest, AddsATableOrAnXmlFileForTheChosenCountryAndListsItsYears) {
    const ProductionCalendarDialog& dialog = openDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Производственный календарь"));
    EXPECT_EQ(itemsOf(*findControl<QComboBox>(*window, "countryBox")),
              (QStringList{QStringLiteral("Россия"), QStringLiteral("Беларусь"),
                           QStringLiteral("Казахстан")}));
    EXPECT_EQ(listedYears(), QStringList{kNoYears});

    const QString table = elsewhere.filePath(QStringLiteral("календарь-2027.tsv"));
    writeFileBytes(table, kTable2027);
    addFile(table);
    // The whole list can be compared because openDialog() emptied it; further down messages pile
    // up, so only the last one is looked at.
    EXPECT_EQ(dialogs.messages, QStringList{addedMessage("Россия", table, "2027")});
    EXPECT_EQ(listedYears(), QStringList{yearRow(2027, table)});

    const QString xml = elsewhere.filePath(QStringLiteral("calendar"));
    writeFileBytes(xml, kXml2028);
    chooseCountry(1);
    // Russia's 2027 must not show through once another country is chosen.
    EXPECT_EQ(listedYears(), QStringList{kNoYears});
    addFile(xml);
    EXPECT_EQ(dialogs.messages.last(), addedMessage("Беларусь", xml, "2028"));
    EXPECT_EQ(listedYears(), QStringList{yearRow(2028, xml)});

    chooseCountry(0);
    const QString later = elsewhere.filePath(QStringLiteral("поправка.tsv"));
    writeFileBytes(later, "# дата\tвид дня\tпраздник\tперенесён с\n"
                          "2029-01-01\tвыходной\tНовогодние каникулы\t\n"
                          "2030-01-01\tвыходной\tНовогодние каникулы\t\n");
    addFile(later);
    EXPECT_EQ(dialogs.messages.last(), addedMessage("Россия", later, "2029, 2030"));
    // 2027 keeps its first file as origin, although the later file was added for the same country.
    EXPECT_EQ(listedYears(),
              (QStringList{yearRow(2027, table), yearRow(2029, later), yearRow(2030, later)}));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    // The window's file dialogs start where the last calendar file was chosen.
    dialogs.fileAnswers = {QString()};
    // The empty answer stands for a cancelled file dialog: only the folder it was opened in is of
    // interest.
    click("fileImportButton");
    EXPECT_EQ(dialogs.startFolders.last(), elsewhere.path());

    const ProductionCalendar russia = keptCalendar(CalendarCountry::Russia);
    EXPECT_EQ(russia.sourceOf(2027), YearSource::UserFile);
    EXPECT_EQ(russia.originOf(2027), toUtf8(table));
    // Both 7 and 8 January have the same kind word in the table; the row with a holiday name reads
    // as Holiday, the one without as DayOff.
    EXPECT_EQ(russia.day(EncodeDate(2027, 1, 7)).kind, DayKind::Holiday);
    EXPECT_EQ(russia.day(EncodeDate(2027, 1, 7)).holiday, "Рождество Христово");
    EXPECT_EQ(russia.day(EncodeDate(2027, 1, 8)).kind, DayKind::DayOff);
    EXPECT_EQ(russia.day(EncodeDate(2027, 2, 20)).kind, DayKind::WorkingWeekend);
    EXPECT_EQ(russia.day(EncodeDate(2027, 2, 22)).kind, DayKind::Shortened);
    // 2028 was added for Belarus alone. The check rules out only a user file and leaves open what
    // other source the year may have.
    EXPECT_NE(russia.sourceOf(2028), YearSource::UserFile);
    const ProductionCalendar belarus = keptCalendar(CalendarCountry::Belarus);
    EXPECT_EQ(belarus.sourceOf(2028), YearSource::UserFile);
    EXPECT_EQ(belarus.day(EncodeDate(2028, 1, 1)).holiday, "Новый год");
    // The XML dates are month first: "01.08" is 8 January and "03.07" is 7 March.
    EXPECT_EQ(belarus.day(EncodeDate(2028, 1, 8)).kind, DayKind::WorkingWeekend);
    EXPECT_EQ(belarus.day(EncodeDate(2028, 3, 7)).kind, DayKind::Shortened);
    EXPECT_NE(keptCalendar(CalendarCountry::Kazakhstan).sourceOf(2027), YearSource::UserFile);
}

// A file that cannot be read whole is refused with its name and the place of the fault, and the
// years kept before stay as they were.
TEST_F(ProductionCalendarTest, RefusesADamagedFileWholeAndKeepsWhatWasAdded) {
    openDialog();
    const QString good = elsewhere.filePath(QStringLiteral("2027.tsv"));
    writeFileBytes(good, kTable2027);
    addFile(good);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    const QMap<QString, QByteArray> kept = snapshot(QDir(fromPath(userFolder())));
    const QMap<QString, QByteArray> store = snapshot(QDir(dir.path()));
    // With an empty snapshot the comparisons in the loop would hold even if nothing had ever been
    // kept.
    ASSERT_FALSE(kept.isEmpty());

    QByteArray badXml = kXml2028;
    // Read month first, "31.02" has month 31, so the date is impossible. The row stays the eighth
    // line of the XML.
    badXml.replace("<day d=\"03.07\" t=\"2\"/>", "<day d=\"31.02\" t=\"2\"/>");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* place;
    } cases[] = {
        {"bad-date.tsv", kTable2027 + "2028-01-01\tвыходной\t\t\n2027-02-30\tвыходной\t\t\n",
         "строка 8"},
        {"bad-kind.tsv", kTable2027 + "2028-01-09\tпраздник\t\t\n", "строка 7"},
        {"bad.xml", badXml, "строка 8, элемент <day>"},
        {"unclosed.xml", kXml2028.left(kXml2028.size() - 12), "элемент <calendar>"},
        {"heading-only.tsv", "# дата\tвид дня\tпраздник\tперенесён с\n", "нет ни одного дня"},
        {"crlf.tsv", QByteArray(kTable2027).replace("\n", "\r\n"), "строка 1: строки файла"},
        {"huge.tsv", QByteArray(1024 * 1024 + 1, '#'), "слишком велик"},
    };
    for (const auto& [name, bytes, place] : cases) {
        SCOPED_TRACE(name);
        const QString file = elsewhere.filePath(QString::fromLatin1(name));
        writeFileBytes(file, bytes);
        // Cleared for each case, so that the count of one below belongs to this file alone.
        dialogs.errors.clear();
        dialogs.messages.clear();
        addFile(file);
        // Must stop the test on failure, as the lines below index the first error.
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors[0].contains(QString::fromLatin1(name)))
            << dialogs.errors[0].toStdString();
        EXPECT_TRUE(dialogs.errors[0].contains(QString::fromUtf8(place)))
            << dialogs.errors[0].toStdString();
        EXPECT_TRUE(dialogs.messages.isEmpty());
        // Compares names and bytes after every refusal, so a partly written or left-over file
        // would show at the case that caused it.
        EXPECT_EQ(snapshot(QDir(fromPath(userFolder()))), kept);
        EXPECT_EQ(snapshot(QDir(dir.path())), store);
        EXPECT_EQ(listedYears(), QStringList{yearRow(2027, good)});
    }
}
