/*
 * Pins the text form in which day changes are stored: what is written, what reads back and in
 * which words a damaged text is refused. Tests push DayChanges through writeChangesFile and
 * readChangesFile and compare bytes or changes, so the two functions check each other while
 * literal texts hold the format itself in place. A refusal arrives as a DamagedChangesError, which
 * small helpers turn into its message, with an empty string for a text that reads. The last test
 * sets readChangesFileBetween, which keeps a span of days, against the same span cut from a full
 * read.
 */
#include "store/changes_file.h"
#include "store/dates.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ::testing::HasSubstr;

// The span only points into the text, so the text must outlive it. A temporary string passed here
// lives until the end of the full expression, which covers the read.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string textOf(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// What reading the text refuses with, or "" when it reads.
std::string refusalOf(std::string_view text, std::uint16_t modecount = 3) {
    // Only DamagedChangesError is turned into text; any other exception escapes and fails the
    // calling test.
    try {
        readChangesFile(bytesOf(text), "rasp3.chg", modecount);
        return "";
    } catch (const DamagedChangesError& error) {
        return error.what();
    }
}

// The same for a reader that keeps the changes of one day of 1990 alone.
std::string refusalKeepingOneDayOf(std::string_view text, std::uint16_t modecount = 3) {
    // The damage table has no line dated June 1990, so with this window each of its changes lies
    // outside the kept days, and only the checks made on skipped lines can refuse the text.
    const TDateTime day = EncodeDate(1990, 6, 1);
    try {
        readChangesFileBetween(bytesOf(text), "rasp3.chg", modecount, day, day);
        return "";
    } catch (const DamagedChangesError& error) {
        return error.what();
    }
}

// A sound file of exactly the given number of changes, one a day from 1 January 2000.
std::string fileOf(std::size_t count, std::uint16_t mode = 1, LineEnds form = LineEnds::Lf) {
    DayChanges changes;
    changes.setLineEnds(form);
    const TDateTime first = EncodeDate(2000, 1, 1);
    // With a one-digit mode each line has the same length: 10 bytes of date, a space, the digit
    // and the line end, 13 bytes with LF and 14 with CR LF. The size limits and text offsets used
    // below rest on this.
    for (std::size_t n = 0; n < count; ++n)
        changes.set(first + static_cast<double>(n), mode);
    return textOf(writeChangesFile(changes));
}

} // namespace

TEST(ChangesFile, IsReadableTextThatReadsBackToTheSameChanges) {
    DayChanges changes;
    // The changes are set out of date order, yet the text must come out sorted, because the reader
    // refuses a date earlier than the one before it.
    changes.set(EncodeDate(2027, 1, 15), kNoMode);
    changes.set(EncodeDate(2027, 1, 14), 2);
    changes.set(EncodeDate(1, 1, 1), 3);
    changes.set(EncodeDate(9999, 12, 31), 7);
    const std::vector<std::uint8_t> bytes = writeChangesFile(changes);
    EXPECT_EQ(textOf(bytes), "smenograd-changes 1\n"
                             "0001-01-01 3\n"
                             "2027-01-14 2\n"
                             "2027-01-15 0\n"
                             "9999-12-31 7\n");
    // A mode count of 7 is the lowest that lets this text read, since its last line uses mode 7.
    EXPECT_EQ(readChangesFile(bytes, "rasp1.chg", 7), changes);
    // No changes still give a header line, and a file of the header alone reads as sound and
    // empty, unlike a file of no bytes, which is refused.
    EXPECT_EQ(textOf(writeChangesFile(DayChanges{})), "smenograd-changes 1\n");
    EXPECT_TRUE(readChangesFile(writeChangesFile(DayChanges{}), "rasp1.chg", 1).empty());
}

// Absences are written by their words, in version 2, and only while one is among the changes.
TEST(ChangesFile, AbsencesAreWrittenInVersionTwoThatReadsBackByteForByte) {
    DayChanges changes;
    changes.set(EncodeDate(2027, 1, 13), 2);
    const std::array<Absence, 5> absences = {
        Absence::Leave, Absence::SickLeave, Absence::BusinessTrip, Absence::DayOff, Absence::Study};
    // The array order decides the expected text: k = 0 puts leave on 14 January, and k = 4 puts
    // study on 18 January.
    for (std::size_t k = 0; k < absences.size(); ++k)
        changes.set(EncodeDate(2027, 1, 14) + static_cast<double>(k), absences[k]);
    changes.set(EncodeDate(2027, 1, 19), kNoMode);
    const std::string text = "smenograd-changes 2\n"
                             "2027-01-13 2\n"
                             "2027-01-14 leave\n"
                             "2027-01-15 sick\n"
                             "2027-01-16 trip\n"
                             "2027-01-17 off\n"
                             "2027-01-18 study\n"
                             "2027-01-19 0\n";
    EXPECT_EQ(textOf(writeChangesFile(changes)), text);
    const DayChanges read = readChangesFile(bytesOf(text), "rasp3.chg", 3);
    EXPECT_EQ(read, changes);
    EXPECT_EQ(read.absenceOn(EncodeDate(2027, 1, 16)), Absence::BusinessTrip);
    // On a day of absence modeOn answers kNoMode, the same as for the plain 0 written on 19
    // January, so only absenceOn tells the two apart.
    EXPECT_EQ(read.modeOn(EncodeDate(2027, 1, 16)), kNoMode);

    // The same text with each LF turned into CR LF must come back with CR LF, so the reader has to
    // carry the line end form over to the writer.
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(textOf(writeChangesFile(readChangesFile(bytesOf(crlf), "rasp3.chg", 3))), crlf);

    // Setting a mode on a day that holds an absence replaces the absence. Once all five are gone
    // the header must fall back to version 1; its 20 bytes are the 19 visible characters and the
    // LF.
    for (std::size_t k = 0; k < absences.size(); ++k)
        changes.set(EncodeDate(2027, 1, 14) + static_cast<double>(k), 1);
    EXPECT_EQ(textOf(writeChangesFile(changes)).substr(0, 20), "smenograd-changes 1\n")
        << "without absences the file is version 1 again";
}

// Consecutive lines often share a month: a line of the same month in another year, month ends,
// leap days and a change of century each give the calendar's own date.
TEST(ChangesFile, DatesAcrossMonthsAndYearsReadAsTheCalendarGives) {
    // The dates must stay in ascending order or the reader refuses the text. 10 May 2027 followed
    // by 10 May 2028 catches a reader that reuses the previous line's month without looking at the
    // year, and 1 March 1900 and 2100 fall in century years without a leap day.
    const std::vector<std::array<int, 3>> dates = {
        {1899, 12, 30}, {1900, 2, 28}, {1900, 3, 1}, {2024, 2, 29},  {2027, 1, 31},
        {2027, 2, 1},   {2027, 2, 28}, {2027, 3, 1}, {2027, 5, 10},  {2028, 5, 10},
        {2028, 12, 31}, {2029, 1, 1},  {2100, 3, 1}, {9999, 12, 31},
    };
    std::string text = "smenograd-changes 1\n";
    for (const auto& [year, month, day] : dates) {
        // A line takes 13 characters and the terminating zero, so 16 bytes hold it.
        char line[16];
        std::snprintf(line, sizeof line, "%04d-%02d-%02d 1\n", year, month, day);
        text += line;
    }
    const DayChanges read = readChangesFile(bytesOf(text), "rasp3.chg", 3);
    // Stops the test on a wrong count, as the loop below indexes the changes read by the position
    // in the date list.
    ASSERT_EQ(read.size(), dates.size());
    for (std::size_t k = 0; k < dates.size(); ++k) {
        const auto& [year, month, day] = dates[k];
        EXPECT_EQ(read.all()[k].date, EncodeDate(year, month, day)) << text.substr(20 + 13 * k, 10);
    }
}

TEST(ChangesFile, EitherLineEndFormReadsAsTheSameChangesAndWritesBackInItsOwnForm) {
    const std::string lf = "smenograd-changes 1\n2027-01-14 2\n2027-01-15 0\n";
    const std::string crlf = "smenograd-changes 1\r\n2027-01-14 2\r\n2027-01-15 0\r\n";
    struct Case {
        std::string text;
        LineEnds form;
        std::string withOneMore; // after a change on 16 January
    };
    // The third case has no changes, so its header line alone must settle the form in which the
    // first added change is written.
    const Case cases[] = {
        {lf, LineEnds::Lf, lf + "2027-01-16 3\n"},
        {crlf, LineEnds::CrLf, crlf + "2027-01-16 3\r\n"},
        {"smenograd-changes 1\r\n", LineEnds::CrLf, "smenograd-changes 1\r\n2027-01-16 3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DayChanges changes = readChangesFile(bytesOf(c.text), "rasp3.chg", 3);
        EXPECT_EQ(changes.lineEnds(), c.form);
        EXPECT_EQ(textOf(writeChangesFile(changes)), c.text);
        changes.set(EncodeDate(2027, 1, 16), 3);
        EXPECT_EQ(textOf(writeChangesFile(changes)), c.withOneMore);
    }
    const DayChanges fromCrLf = readChangesFile(bytesOf(crlf), "rasp3.chg", 3);
    // Equality of DayChanges leaves the line end form out: these two differ in it and still
    // compare equal. That is why the form needs its own check through lineEnds above.
    EXPECT_EQ(fromCrLf, readChangesFile(bytesOf(lf), "rasp3.chg", 3));
    EXPECT_EQ(fromCrLf.modeOn(EncodeDate(2027, 1, 15)), kNoMode);
}

TEST(ChangesFile, TheLargestSoundFileFitsItsLimitAndOneMoreChangeIsRefused) {
    struct Case {
        LineEnds form;
        std::size_t limit;
    };
    // The limits follow from 20000 changes with one-digit modes: 20 + 20000 * 13 = 260020 bytes
    // with LF, and 21 + 20000 * 14 = 280021 with CR LF.
    for (const Case& c : {Case{LineEnds::Lf, 260020}, Case{LineEnds::CrLf, 280021}}) {
        SCOPED_TRACE(c.limit);
        const std::string largest = fileOf(kMaxDayChanges, 7, c.form);
        EXPECT_EQ(largest.size(), c.limit);
        EXPECT_LE(largest.size(), kMaxChangesFileBytes) << "the store reads it whole";
        EXPECT_EQ(readChangesFile(bytesOf(largest), "rasp3.chg", 7).size(), kMaxDayChanges);

        // Counting from 0, the last change of the full file falls on first day + 19999, so this is
        // the next free day and the added line keeps the dates ascending.
        const TDateTime next = EncodeDate(2000, 1, 1) + static_cast<double>(kMaxDayChanges);
        DayChanges oneMore;
        oneMore.setLineEnds(c.form);
        oneMore.set(next, 1);
        const std::string oneMoreFile = textOf(writeChangesFile(oneMore));
        // The extra line is cut from a file of its own, written in the same form. Searching for
        // the LF works for both forms, since LF is the last byte of either line end.
        const std::string oneMoreLine = oneMoreFile.substr(oneMoreFile.find('\n') + 1);
        const std::string tooLarge = "Файл изменений \"rasp3.chg\" повреждён: он больше " +
                                     std::to_string(c.limit) + " байт.";
        EXPECT_EQ(refusalOf(fileOf(kMaxDayChanges, 1, c.form) + oneMoreLine), tooLarge);
        // One byte too many is enough. The text also uses mode 7 while refusalOf assumes 3 modes,
        // so getting the size message shows that the size is judged before the lines are.
        EXPECT_EQ(refusalOf(largest + "x"), tooLarge);
    }
}

// Absence lines are longer than mode lines, so a version 2 file may be larger, and the number of
// its lines is bounded on its own.
TEST(ChangesFile, AVersionTwoFileHoldsAtMostTheLimitOfChanges) {
    // A study line takes 17 bytes with LF and 18 with CR LF, and no absence word is longer, so
    // this is the largest version 2 file: 20 + 20000 * 17 = 340020 bytes, or 21 + 20000 * 18 =
    // 360021.
    DayChanges largest;
    const TDateTime first = EncodeDate(2000, 1, 1);
    for (std::size_t n = 0; n < kMaxDayChanges; ++n)
        largest.set(first + static_cast<double>(n), Absence::Study);
    for (const LineEnds form : {LineEnds::Lf, LineEnds::CrLf}) {
        largest.setLineEnds(form);
        const std::vector<std::uint8_t> bytes = writeChangesFile(largest);
        // The size must equal the limit, not just stay under it; a limit one byte lower would
        // refuse a file the program itself writes.
        EXPECT_EQ(bytes.size(), maxChangesFileBytes(form, kAbsencesFormatVersion));
        EXPECT_LE(bytes.size(), kMaxChangesFileBytes) << "the store reads it whole";
        EXPECT_EQ(readChangesFile(bytes, "rasp3.chg", 3), largest);
    }

    std::string oneTooMany = "smenograd-changes 2\n" + fileOf(kMaxDayChanges).substr(20);
    oneTooMany += "2100-01-01 leave\n";
    EXPECT_EQ(refusalOf(oneTooMany), "Файл изменений \"rasp3.chg\" повреждён: строка 20002: "
                                     "изменений больше 20000.");
}

// Each damage is told with the file and the first line that shows it.
TEST(ChangesFile, DamageIsToldWithTheFileAndTheLine) {
    const std::string head = "smenograd-changes 1\n";
    const std::string shape = "строка должна иметь вид \"ГГГГ-ММ-ДД N\" (дата и номер режима)";
    struct Case {
        std::string text;
        std::string expected; // after "Файл изменений "rasp3.chg" повреждён: "
        // In the table only mixed line ends call for ByHand; the other damages keep this default.
        ChangesRepair repair = ChangesRepair::Replace;
    };
    const std::string crlfHead = "smenograd-changes 1\r\n";
    const std::string v2Head = "smenograd-changes 2\n";
    const std::string noAbsence =
        "в файле версии 2 нет ни одного отсутствия (без них файл пишется в версии 1)";
    const std::string absenceShape =
        shape + " или \"ГГГГ-ММ-ДД отсутствие\" (leave, sick, trip, off, study)";
    // The first argument is the form of the header line, which sets the form for the whole file,
    // and the second is the form of the line that departs from it.
    const auto mixed = [](const char* first, const char* line) {
        return std::string("строки файла кончаются по-разному: первая — ") + first + ", эта — " +
               line + "; приведите их к одному виду";
    };
    // A line ends at its LF, and at most one CR before it belongs to the line end. So "2\r" at the
    // end of the text is an unended line, while "2\r\r\n" keeps a CR in the line and fails on its
    // shape. A number too long for a mode, or one with a leading zero, is also a matter of shape,
    // while 4 has the right shape and fails against the 3 modes. The literals with \xFF are split
    // because a hex escape would otherwise swallow the digits that follow it.
    const Case cases[] = {
        {"", "строка 1: файл пуст"},
        {"smenograd-changes 1", "строка 1: строка не кончается переводом строки"},
        {head + "2027-01-14 2", "строка 2: строка не кончается переводом строки"},
        {"\xEF\xBB\xBFsmenograd-changes 1\n",
         "строка 1: это не файл изменений (первая строка должна быть \"smenograd-changes 1\")"},
        {"smenograd-changes\n",
         "строка 1: это не файл изменений (первая строка должна быть \"smenograd-changes 1\")"},
        {"smenograd-changes 3\n",
         "строка 1: неизвестная версия формата 3 (программа знает версии 1 и 2)"},
        {"smenograd-changes 3\r\n",
         "строка 1: неизвестная версия формата 3 (программа знает версии 1 и 2)"},
        {"smenograd-changes 1\r\r\n",
         "строка 1: это не файл изменений (первая строка должна быть \"smenograd-changes 1\")"},
        {"smenograd-changes 1\r", "строка 1: строка не кончается переводом строки"},
        {crlfHead + "2027-01-14 2\r", "строка 2: строка не кончается переводом строки"},
        {crlfHead + "2027-01-14 2\n", "строка 2: " + mixed("CR LF", "LF"), ChangesRepair::ByHand},
        {crlfHead + "2027-01-14 2\r\n2027-01-15 1\n", "строка 3: " + mixed("CR LF", "LF"),
         ChangesRepair::ByHand},
        {crlfHead + "2027-01-14 2\r\r\n", "строка 2: " + shape},
        {crlfHead + "2027-01-14 2\r\n\r\n", "строка 3: " + shape},
        {crlfHead + "2027-01-14 4\r\n", "строка 2: режима 4 у расписания нет (режимов 3)"},
        {head + "2027-01-14 2\n\n", "строка 3: " + shape},
        {head + "2027-1-14 2\n", "строка 2: " + shape},
        {head + "2027-01-14  2\n", "строка 2: " + shape},
        {head + "2027-01-14 2 \n", "строка 2: " + shape},
        {head + "2027-01-14\n", "строка 2: " + shape},
        {head + "2027-01-14 +2\n", "строка 2: " + shape},
        {head + "2027-01-14 02\n", "строка 2: " + shape},
        {head + "2027-01-14 99999999999\n", "строка 2: " + shape},
        {head + "2027-0a-14 2\n", "строка 2: " + shape},
        {head + "2027-01-14 2\r\n", "строка 2: " + mixed("LF", "CR LF"), ChangesRepair::ByHand},
        {head + "0000-01-01 1\n", "строка 2: год 0 вне пределов от 1 до 9999"},
        {head + "2027-02-29 1\n", "строка 2: даты 2027-02-29 не существует"},
        {head + "2027-13-01 1\n", "строка 2: даты 2027-13-01 не существует"},
        {head + "2027-04-00 1\n", "строка 2: даты 2027-04-00 не существует"},
        {head + "2027-01-14 4\n", "строка 2: режима 4 у расписания нет (режимов 3)"},
        {head + "2027-01-14 1\n2027-01-14 2\n", "строка 3: дата повторяется"},
        {head + "2027-01-14 1\n2027-01-15 2\n2027-01-13 2\n",
         "строка 4: дата раньше даты предыдущей строки"},
        {head + "2027-01-14 leave\n", "строка 2: " + shape},
        // Version 2 is for absences only, and names them in lower case ASCII alone.
        {"smenograd-changes 2\n", "строка 1: " + noAbsence},
        {v2Head + "2027-01-14 2\n2027-01-15 0\n", "строка 1: " + noAbsence},
        {v2Head + "2027-01-14 leave\n2027-01-15 Sick\n", "строка 3: " + absenceShape},
        {v2Head + "2027-01-14 отпуск\n", "строка 2: " + absenceShape},
        {v2Head + "2027-01-14 leave \n", "строка 2: " + absenceShape},
        {v2Head + "2027-01-14 a:leave\n", "строка 2: " + absenceShape},
        {v2Head + "2027-01-14 leave\n2027-01-15 4\n",
         "строка 3: режима 4 у расписания нет (режимов 3)"},
        {v2Head + "2027-01-14 leave\n2027-01-14 1\n", "строка 3: дата повторяется"},
        {v2Head + "2027-01-14 leave\r\n", "строка 2: " + mixed("LF", "CR LF"),
         ChangesRepair::ByHand},
        {head + "2027-01-15 1\n2026-12-31 2\n", "строка 3: дата раньше даты предыдущей строки"},
        // Bytes next to the digits' and separators' own in the character table.
        {head + "2027-01-1: 2\n", "строка 2: " + shape},
        {head + "2027-01-1/ 2\n", "строка 2: " + shape},
        {head + "2027-01-14 :\n", "строка 2: " + shape},
        {head + "2027-01\xFF"
                "14 2\n",
         "строка 2: " + shape},
        {head + "\xFF"
                "027-01-14 2\n",
         "строка 2: " + shape},
        {head + "2027,01-14 2\n", "строка 2: " + shape},
        {head + "2027-01-14!2\n", "строка 2: " + shape},
        {head + "2027-01-14\t2\n", "строка 2: " + shape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            readChangesFile(bytesOf(c.text), "rasp3.chg", 3);
            // Reached only when nothing was thrown; without it a damaged text that reads would
            // pass unnoticed.
            ADD_FAILURE() << "read";
        } catch (const DamagedChangesError& error) {
            EXPECT_EQ(error.what(), "Файл изменений \"rasp3.chg\" повреждён: " + c.expected + ".");
            EXPECT_EQ(error.repair(), c.repair);
        }
        // Compares the two readers' messages, so the reader of one day must find the same first
        // damage at the same line, even among lines it does not keep.
        EXPECT_EQ(refusalKeepingOneDayOf(c.text), refusalOf(c.text))
            << "a reader of some days checks every line";
    }
    EXPECT_EQ(refusalOf(head + "2028-02-29 0\n"), "") << "a leap day and \"без режима\" are sound";
}

// A view of some months keeps only their changes, from the first day to the last, and sees each
// of them as the whole file gives it.
TEST(ChangesFile, AReaderOfSomeDaysKeepsTheirChangesAlone) {
    const std::string text = "smenograd-changes 1\n"
                             "0001-01-01 1\n"
                             "2026-11-30 2\n"
                             "2026-12-01 3\n"
                             "2027-01-15 0\n"
                             "2027-02-28 12\n"
                             "2027-03-01 1\n"
                             "9999-12-31 2\n";
    const DayChanges all = readChangesFile(bytesOf(text), "rasp3.chg", 12);
    ASSERT_EQ(all.size(), 7U);
    struct Case {
        TDateTime first;
        TDateTime last;
        std::size_t kept;
    };
    // Both ends of a span belong to it: 1 December to 28 February keeps the changes on those two
    // days and the one on 15 January. The span from 16 January to 27 February lies between two
    // changes and gives an empty result, not a refusal.
    const Case cases[] = {
        {EncodeDate(2026, 12, 1), EncodeDate(2027, 2, 28), 3},
        {EncodeDate(2027, 1, 15), EncodeDate(2027, 1, 15), 1},
        {EncodeDate(2027, 1, 16), EncodeDate(2027, 2, 27), 0},
        {EncodeDate(1, 1, 1), EncodeDate(1, 1, 1), 1},
        {EncodeDate(2027, 3, 1), EncodeDate(9999, 12, 31), 2},
        {EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dateText(c.first) + " - " + dateText(c.last));
        const DayChanges kept =
            readChangesFileBetween(bytesOf(text), "rasp3.chg", 12, c.first, c.last);
        const auto expected = all.between(c.first, c.last);
        // The count written in the table guards against both ways of choosing the days being wrong
        // alike, which the comparison below could not show.
        EXPECT_EQ(kept.size(), c.kept);
        // With both end iterators given, std::equal also fails on different lengths.
        EXPECT_TRUE(
            std::equal(kept.all().begin(), kept.all().end(), expected.begin(), expected.end()));
    }
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The span holds 15 January, 28 February and 1 March, so index 1 is 28 February, the line with
    // a mode of two digits.
    const DayChanges fromCrLf = readChangesFileBetween(
        bytesOf(crlf), "rasp3.chg", 12, EncodeDate(2027, 1, 1), EncodeDate(2027, 3, 31));
    EXPECT_EQ(fromCrLf.lineEnds(), LineEnds::CrLf);
    ASSERT_EQ(fromCrLf.size(), 3U);
    EXPECT_EQ(fromCrLf.all()[1], (DayChange{EncodeDate(2027, 2, 28), 12}));

    // A file's absence makes it sound version 2 also for a reader of other days.
    const std::string withLeave = "smenograd-changes 2\n2026-12-01 leave\n2027-01-15 2\n";
    const TDateTime january15 = EncodeDate(2027, 1, 15);
    EXPECT_EQ(readChangesFileBetween(bytesOf(withLeave), "rasp3.chg", 3, january15, january15)
                  .all()
                  .front(),
              (DayChange{january15, 2}));
    // 45 days before 15 January is 1 December: 14 days back to 1 January and 31 more. This span
    // holds the absence itself, while the one above holds only the mode.
    EXPECT_EQ(
        readChangesFileBetween(bytesOf(withLeave), "rasp3.chg", 3, january15 - 45, january15 - 45)
            .absenceOn(EncodeDate(2026, 12, 1)),
        Absence::Leave);
}
