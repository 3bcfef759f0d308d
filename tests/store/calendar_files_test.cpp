/*
 * Checks the readers of production calendars, a tab-separated table and an XML form, and the
 * writer of the table. Accepted texts are compared day by day with the expected list, and tables
 * are also written back and compared byte for byte. Broken texts go through refusalOf, which turns
 * the DamagedCalendarError into its message, so that a test can look for the file name, line and
 * reason in it. The last test covers readCalendarFile, which picks the form from the content.
 */
#include "store/production_calendar.h"

#include <QFile>
#include <QString>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ::testing::HasSubstr;

constexpr std::string_view kColumns = "# дата\tвид дня\tпраздник\tперенесён с\n";

// The span points into the text and copies nothing, so the text must outlive it.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string textOf(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Gives the message of the refusal, or an empty string when the text was accepted; no expected
// fragment is found in an empty string, so a wrongly accepted text fails its check. An exception
// of another type is not caught and fails the test.
template <typename Read>
std::string refusalOf(Read read, std::string_view text, std::string_view fileName) {
    try {
        read(bytesOf(text), fileName);
        return "";
    } catch (const DamagedCalendarError& error) {
        return error.what();
    }
}

std::string tableRefusal(std::string_view text) {
    return refusalOf(readCalendarTable, text, "x.tsv");
}

std::string xmlRefusal(std::string_view text) {
    return refusalOf(readCalendarXml, text, "c.xml");
}

// The calendars are looked up relative to the program folder, as they lie in an installed tree. If
// the file does not open, the check fails here and the result is empty.
std::string shippedBytes(const char* name) {
    QFile file(qEnvironmentVariable("SMENOGRAD_BIN_DIR") +
               QStringLiteral("/../share/smenograd/calendars/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// The defaults describe a day with no holiday name that was not moved from another date.
ProductionDay dayOf(int year, int month, int day, DayKind kind, std::string holiday = {},
                    std::optional<TDateTime> movedFrom = std::nullopt) {
    return {EncodeDate(year, month, day), kind, std::move(holiday), movedFrom};
}

} // namespace

TEST(CalendarTable, ReadsEveryShippedFileAndWritesItBackByteForByte) {
    for (const char* name : {"production-calendar-ru.tsv", "production-calendar-by.tsv",
                             "production-calendar-kz.tsv"}) {
        SCOPED_TRACE(name);
        const std::string bytes = shippedBytes(name);
        const std::vector<ProductionDay> days = readCalendarTable(bytesOf(bytes), name);
        // Guards against a reader that takes in only part of a file; the exact content is held by
        // the comparison of bytes below.
        ASSERT_GT(days.size(), 100U);
        EXPECT_EQ(textOf(writeCalendarTable(days)), bytes);
    }
}

TEST(CalendarTable, ReadsEachKindOfDayAndTheOriginLine) {
    // One row for each kind of day. A "выходной" with a holiday name becomes Holiday, and one
    // without a name becomes DayOff, here moved from 2 January. 20 February 2027 is a Saturday,
    // which a "рабочий" row needs.
    const std::string text = std::string(kColumns) + "# источник: календарь 2027.xml\n"
                                                     "2027-01-07\tвыходной\tРождество Христово\t\n"
                                                     "2027-01-08\tвыходной\t\t2027-01-02\n"
                                                     "2027-02-20\tрабочий\t\t\n"
                                                     "2027-03-05\tсокращённый\t\t\n";
    const CalendarTable table = readCalendarTableWithOrigin(bytesOf(text), "x.tsv");
    EXPECT_EQ(table.origin, "календарь 2027.xml");
    EXPECT_EQ(table.days, (std::vector<ProductionDay>{
                              dayOf(2027, 1, 7, DayKind::Holiday, "Рождество Христово"),
                              dayOf(2027, 1, 8, DayKind::DayOff, {}, EncodeDate(2027, 1, 2)),
                              dayOf(2027, 2, 20, DayKind::WorkingWeekend),
                              dayOf(2027, 3, 5, DayKind::Shortened),
                          }));
    // The origin has to be passed along with the days, or its line would be absent from the
    // written text.
    EXPECT_EQ(textOf(writeCalendarTable(table.days, table.origin)), text);
}

TEST(CalendarTable, RefusesABrokenFileNamingItAndTheLine) {
    const std::string columns(kColumns);
    // Each case pairs a text with a fragment of the refusal it must get. Some turn on the
    // calendar: 2026 is not a leap year, so 29 February does not exist, and 5 January 2026 is a
    // Monday, so it cannot be a working weekend. The byte D0 alone is the first half of a two-byte
    // UTF-8 character. An origin line after the first day is read as a row and refused for its
    // number of fields. The last text is one byte over the size limit.
    const struct {
        std::string text;
        const char* refusal;
    } cases[] = {
        {"", "\"x.tsv\" повреждён: файл пуст."},
        {columns, "повреждён: в файле нет ни одного дня."},
        {"# date\tkind\tholiday\tmoved from\n2026-01-01\tвыходной\t\t\n", "строка 1: первая"},
        {columns + "2026-01-01\tвыходной\t\t", "строка 2: строка не кончается переводом"},
        {columns + "2026-01-01\tвыходной\t\t\r\n", "строка 2: строки файла кончаются"},
        {columns + "2026-01-01\tвыходной\t\n", "строка 2: в строке должно быть 4 поля"},
        {columns + "2026-01-01\tвыходной\t\t\t\n", "строка 2: в строке должно быть 4 поля"},
        {columns + "2026-1-01\tвыходной\t\t\n", "строка 2: дата: \"2026-1-01\" не дата"},
        {columns + "2026-02-29\tвыходной\t\t\n", "строка 2: дата: даты 2026-02-29 нет"},
        {columns + "0000-01-01\tвыходной\t\t\n", "даты 0000-01-01 нет"},
        {columns + "2026-01-01\tпраздник\t\t\n", "строка 2: вид дня \"праздник\""},
        {columns + "2026-01-02\tсокращённый\tНовый год\t\n", "строка 2: праздник назван"},
        {columns + "2026-01-05\tрабочий\t\t\n", "не суббота и не воскресенье"},
        {columns + "2026-01-01\tвыходной\t\xD0\t\n", "строка 2: название праздника: текст не"},
        {columns + "2026-01-01\tвыходной\ta\x01\t\n", "управляющий знак 1"},
        {columns + "2026-01-09\tвыходной\t\t2026-01-32\n", "перенесён с: даты 2026-01-32"},
        {columns + "# источник: \n2026-01-01\tвыходной\t\t\n", "строка 2: источник не назван"},
        {columns + "2026-01-02\tвыходной\t\t\n2026-01-02\tвыходной\t\t\n",
         "строка 3: дата 02.01.2026 повторяется"},
        {columns + "2026-01-02\tвыходной\t\t\n2026-01-01\tвыходной\t\t\n",
         "строка 3: дата 01.01.2026 раньше"},
        {columns + "2026-01-01\tвыходной\t\t\n# источник: a\n",
         "строка 3: в строке должно быть 4 поля"},
        {std::string(kMaxCalendarFileBytes + 1, '#'), "он больше 1048576 байт."},
    };
    for (const auto& refused : cases) {
        // Cut to 200 bytes because the last case is over a megabyte long.
        SCOPED_TRACE(refused.text.substr(0, 200));
        EXPECT_THAT(tableRefusal(refused.text), HasSubstr(refused.refusal));
    }
}

TEST(CalendarXml, ReadsTheCommonFormWithItsHolidaysAndMovedDays) {
    // Puts the variations of the form into one text: a byte order mark, a comment, single and
    // double quotes, an element closed by its own end tag, named and numeric character references,
    // and a line break inside a title.
    const std::string_view text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- from a site -->\n"
        "<calendar year=\"2027\" lang=\"ru\" date=\"2026.09.01\" country=\"ru\">\n"
        "  <holidays>\n"
        "    <holiday id=\"1\" title=\"Новогодние каникулы\"/>\n"
        "    <holiday id='2' title='Рождество &quot;Христово&quot; &#x41;&#66;'></holiday>\n"
        "    <holiday id=\"3\" title=\"День защитника\nОтечества\"/>\n"
        "  </holidays>\n"
        "  <days>\n"
        "    <day d=\"01.01\" t=\"1\" h=\"1\"/>\n"
        "    <day d=\"01.07\" t=\"1\" h=\"2\" />\n"
        "    <day d=\"02.20\" t=\"3\"/>\n"
        "    <day d=\"02.22\" t=\"2\" h=\"3\"/>\n"
        "    <day d=\"02.23\" t=\"1\" h=\"3\"/>\n"
        "    <day d=\"02.24\" t=\"1\" f=\"01.02\"/>\n"
        "  </days>\n"
        "</calendar>\n";
    // The type t="1" gives a Holiday when h names one and a DayOff when it does not; t="2" is
    // Shortened and t="3" WorkingWeekend. 22 February also has h="3", but a shortened day keeps no
    // holiday name. The references &#x41; and &#66; are A and B, the line break in the third title
    // becomes a space, and f="01.02" is month and day, so 2 January.
    EXPECT_EQ(readCalendarXml(bytesOf(text), "c.xml"),
              (std::vector<ProductionDay>{
                  dayOf(2027, 1, 1, DayKind::Holiday, "Новогодние каникулы"),
                  dayOf(2027, 1, 7, DayKind::Holiday, "Рождество \"Христово\" AB"),
                  dayOf(2027, 2, 20, DayKind::WorkingWeekend),
                  dayOf(2027, 2, 22, DayKind::Shortened),
                  dayOf(2027, 2, 23, DayKind::Holiday, "День защитника Отечества"),
                  dayOf(2027, 2, 24, DayKind::DayOff, {}, EncodeDate(2027, 1, 2)),
              }));
}

TEST(CalendarXml, RefusesABrokenFileNamingTheLineAndTheElement) {
    const auto calendar = [](std::string_view days, std::string_view holidays = {}) {
        return "<calendar year=\"2027\">\n<holidays>" + std::string(holidays) +
               "</holidays>\n<days>\n" + std::string(days) + "</days>\n</calendar>\n";
    };
    // Texts that break the outer structure are written out whole, since the helper always makes a
    // well-formed frame; the rest use it and put one mistake inside. 4 January 2027 is a Monday,
    // so t="3" is refused there. A repeated attribute, a repeated holiday number and an unknown
    // reference must each be refused, not settled by taking one of the values.
    const struct {
        std::string text;
        const char* refusal;
    } cases[] = {
        {"", "\"c.xml\" повреждён: в файле нет элемента <calendar>."},
        {"<days/>", "строка 1, элемент <days>: первым должен быть элемент <calendar>"},
        {calendar(""), "повреждён: в календаре нет ни одного дня."},
        {"<calendar year=\"27\"/>", "элемент <calendar>: year=\"27\" не число из 4 цифр"},
        {"<calendar/>", "элемент <calendar>: нет атрибута year"},
        {"<calendar year=\"2027\" region=\"1\"/>", "неизвестный атрибут region"},
        {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><calendar/>",
         "строка 1: кодировка WINDOWS-1251 не поддерживается"},
        {"<!DOCTYPE calendar><calendar/>", "строка 1: объявление DOCTYPE не поддерживается"},
        {calendar("<day d=\"13.01\" t=\"1\"/>\n"),
         "строка 4, элемент <day>: d=\"13.01\": такого дня в 2027 году нет"},
        {calendar("<day d=\"1.1\" t=\"1\"/>\n"), "d=\"1.1\" не дата вида ММ.ДД"},
        {calendar("<day t=\"1\"/>\n"), "элемент <day>: нет атрибута d"},
        {calendar("<day d=\"01.01\" t=\"4\"/>\n"), "элемент <day>: вид дня t должен быть"},
        {calendar("<day d=\"01.01\" t=\"1\" x=\"1\"/>\n"), "неизвестный атрибут x"},
        {calendar("<day d=\"01.01\" t=\"1\" t=\"1\"/>\n"), "строка 4: атрибут t повторяется"},
        {calendar("<day d=\"01.01\" t=\"1\" f=\"02.30\"/>\n"), "f=\"02.30\": такого дня"},
        {calendar("<day d=\"01.04\" t=\"3\"/>\n"), "строка 4, элемент <day>: рабочим объявлен"},
        {calendar("\n<day d=\"01.02\" t=\"1\"/>\n<day d=\"01.01\" t=\"1\"/>\n"),
         "строка 6, элемент <day>: дата 01.01.2027 раньше"},
        {calendar("<day d=\"01.01\" t=\"1\" h=\"9\"/>\n"),
         "строка 4, элемент <day>: праздника с номером 9 нет в <holidays>"},
        {calendar("<day d=\"01.01\" t=\"1\"/>\n", "<holiday id=\"1\"/>"),
         "строка 2, элемент <holiday>: у праздника нет названия"},
        {calendar("<day d=\"01.01\" t=\"1\"/>\n", "<holiday id=\"1\" title=\"a&#1;\"/>"),
         "элемент <holiday>: название праздника: в тексте управляющий знак 1"},
        {calendar("<day d=\"01.01\" t=\"1\"/>\n",
                  "<holiday id=\"1\" title=\"a\"/><holiday id=\"1\" title=\"b\"/>"),
         "праздник с номером 1 уже есть"},
        {calendar("<day d=\"01.01\" t=\"1\"/>\n", "<day d=\"01.01\" t=\"1\"/>"),
         "элемент <day>: в <holidays> бывают только <holiday>"},
        {calendar("<day d=\"01.01\" t=\"1\">x</day>\n"), "строка 4: текст вне элементов"},
        {calendar("<day d=\"01.01\" t=\"1\"><day/></day>\n"), "элемент <day>: внутри ничего"},
        {calendar("<day d=\"01.01\" t=\"1\" h=\"&bad;\"/>\n"), "неизвестная ссылка на знак"},
        {calendar("<day d=\"01.01\" t=\"1\" h=\"&;\"/>\n"), "ссылка на знак \"&;\""},
        {"<calendar year=\"2027\"><days><day d=\"01.01\" t=\"1\"/></days>",
         "элемент <calendar>: элемент не закрыт"},
        {"<calendar year=\"2027\"><days></calendar>", "элемент <calendar>: закрыт не тот"},
        {"<calendar year=\"2027\"><days/><days/></calendar>",
         "элемент <days>: в <calendar> бывают только один"},
        {"<calendar year=\"2027\"><days><day d=\"01.01\" t=\"1\"/></days></calendar><x/>",
         "после элемента <calendar> ничего"},
        {"<calendar year=\"2027\"", "строка 1: ожидается пробел"},
        {"<calendar year=\"2027><days/></calendar>", "значение атрибута year не закрыто"},
    };
    for (const auto& refused : cases) {
        // Names the failing text, since the cases share one loop and its line number would not
        // tell them apart.
        SCOPED_TRACE(refused.text);
        EXPECT_THAT(xmlRefusal(refused.text), HasSubstr(refused.refusal));
    }
}

TEST(CalendarFile, IsReadInTheFormItsFirstSignTells) {
    // Both forms below describe this same single day, so the results can be compared with one
    // list.
    const std::vector<ProductionDay> newYear = {dayOf(2027, 1, 1, DayKind::DayOff)};
    const std::string table = std::string(kColumns) + "2027-01-01\tвыходной\t\t\n";
    EXPECT_EQ(readCalendarFile(bytesOf(table), "x.tsv"), newYear);
    // A byte order mark, a space and a line break stand before the first "<"; the choice of form
    // has to look past them.
    const std::string_view xml = "\xEF\xBB\xBF \n<calendar year=\"2027\"><days>"
                                 "<day d=\"01.01\" t=\"1\"/></days></calendar>";
    EXPECT_EQ(readCalendarFile(bytesOf(xml), "c.xml"), newYear);
    // An empty calendar element is faulty, and the message names the element, which shows that the
    // XML reader handled it and that its refusal reaches the caller unchanged.
    EXPECT_THAT(refusalOf(readCalendarFile, "<calendar/>", "c.xml"),
                HasSubstr("\"c.xml\" повреждён: строка 1, элемент <calendar>"));
    EXPECT_THAT(refusalOf(readCalendarFile, "2027-01-01", "x.tsv"),
                HasSubstr("\"x.tsv\" повреждён: строка 1"));
}
