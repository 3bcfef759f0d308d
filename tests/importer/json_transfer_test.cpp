/*
 * Takes schedules through writeTransferJson and readTransferJson and checks that name, record, day
 * changes and hours come back as they went in. The tests expect the lowest version that can hold
 * the schedule: 1 for a bare record, 2 once there are day changes, 3 once the hours differ from
 * the defaults, 4 once a day has an absence. Records are compared by the bytes writeRasprec gives
 * for them. Where the reader must cut, replace or refuse something, a test takes a document from
 * the writer, edits its JSON and reads the result. The tests share helpers and fixtures but no
 * state, so they can run in any order.
 */
#include "import_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <importer/json_transfer.h>
#include <platform/qt_text.h>
#include <span>

namespace {

// Two records count as equal here when their schedule files would be equal byte for byte. The
// QByteArray constructor copies the data, so the result outlives the local buffer.
QByteArray recordBytes(const rasprec& record) {
    const auto bytes = writeRasprec(record);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// The span only points into the array, so the array must stay alive and unchanged while the span
// is in use. constData keeps Qt from detaching the shared data.
std::span<const std::uint8_t> asBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

} // namespace

TEST(TransferJson, CarriesTheWorkedExampleFileWhole) {
    const QByteArray golden = toByteArray(workedExample2008File());
    const rasprec record = readRasprec(asBytes(golden), "schedule_2008.skd");
    // The last braces are the day changes. With none, and with the hours left at their defaults,
    // the document has to be version 1.
    const QByteArray json = writeTransferJson({QStringLiteral("Смена А"), record, {}});

    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object[QStringLiteral("version")].toInt(), 1);
    EXPECT_EQ(object[QStringLiteral("name")].toString(), QStringLiteral("Смена А"));
    EXPECT_EQ(object[QStringLiteral("startdate")].toString(), QStringLiteral("2008-01-01"));
    // The cycle holds mode numbers counted from one: 1, 1, 2 is two days of the first entry in
    // "modes" and then one day of the second. The order of that array therefore carries meaning.
    EXPECT_EQ(object[QStringLiteral("cycle")].toArray(), (QJsonArray{1, 1, 2}));
    const QJsonArray modes{QJsonObject{{QStringLiteral("name"), QStringLiteral("в день")},
                                       {QStringLiteral("color"), QStringLiteral("#ff0000")}},
                           QJsonObject{{QStringLiteral("name"), QStringLiteral("выходной")},
                                       {QStringLiteral("color"), QStringLiteral("#0000ff")}}};
    EXPECT_EQ(object[QStringLiteral("modes")].toArray(), modes);

    const TransferReading reading = readTransferJson(json);
    // ASSERT leaves the test here on a failed reading, so the schedule is looked at only when the
    // reader has accepted the document.
    ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
    EXPECT_EQ(reading.schedule.name, QStringLiteral("Смена А"));
    EXPECT_EQ(recordBytes(reading.schedule.record), golden);
}

TEST(TransferJson, CarriesSchedulesAtTheLimitsOfTheStore) {
    std::vector<ModeSpec> sevenModes;
    // The first name fills its field to the last byte, and the others have one to six letters.
    // From the second mode on the three colour channels all differ, for example 30, 254, 1, so
    // channels that changed places would show.
    for (int k = 0; k < kMaxModes; ++k)
        sevenModes.push_back({repeated("ж", k == 0 ? kModeNameBytes : static_cast<std::size_t>(k)),
                              makeColor(k * 30, 255 - k, k)});
    // The first case has sixteen cycle days, all the modes, a full-length name and the earliest
    // date. The second has the latest date, one cycle day and empty names; QString's comparison
    // takes a null and an empty string as equal. The third needs JSON escapes in its name, and its
    // cycle never uses the second mode, which must be carried all the same.
    const std::pair<QString, rasprec> cases[] = {
        {QString(kScheduleNameBytes, QChar(u'Ё')),
         makeSchedule(EncodeDate(1, 1, 1), {7, 6, 5, 4, 3, 2, 1, 1, 2, 3, 4, 5, 6, 7, 7, 1},
                      sevenModes)},
        {QString(), makeSchedule(EncodeDate(9999, 12, 31), {1}, {{"", 0}})},
        {QStringLiteral("a \"quoted\" \\ name"),
         makeSchedule(EncodeDate(1900, 3, 1), {1, 1, 1, 1, 1}, {sevenModes[1], sevenModes[2]})},
    };
    for (const auto& [name, record] : cases) {
        const TransferReading reading = readTransferJson(writeTransferJson({name, record, {}}));
        ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
        EXPECT_EQ(reading.schedule.name, name);
        EXPECT_EQ(recordBytes(reading.schedule.record), recordBytes(record));
    }
}

// The limit is counted in the bytes of the record's own encoding, where this letter takes one, and
// not in UTF-8, where it takes two. The cut name therefore keeps kModeNameBytes whole letters, and
// a count in UTF-8 would leave about half of them.
TEST(TransferJson, CutsNamesOverTheirFieldByEncodedBytes) {
    rasprec record = makeSchedule(EncodeDate(2008, 1, 1), {1}, {{"в день", 0}});
    QJsonObject object =
        QJsonDocument::fromJson(writeTransferJson({QStringLiteral("x"), record, {}})).object();
    QJsonArray modes = object[QStringLiteral("modes")].toArray();
    // toArray and toObject return copies, so an edit reaches the document only when the mode is
    // put back into the array and the array back into the object, as the next lines do.
    QJsonObject mode = modes[0].toObject();
    mode[QStringLiteral("name")] = QString(60, QChar(u'ф'));
    modes[0] = mode;
    object[QStringLiteral("modes")] = modes;

    const TransferReading reading = readTransferJson(QJsonDocument(object).toJson());
    ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
    EXPECT_EQ(reading.schedule.record.modes[0].name.length, kModeNameBytes);
    EXPECT_EQ(toQString(reading.schedule.record.modes[0].name.text()),
              QString(kModeNameBytes, QChar(u'ф')));
}

namespace {

// Each entry goes through set, so the dates may be listed in any order.
DayChanges changesOf(std::initializer_list<DayChange> list) {
    DayChanges changes;
    for (const DayChange& change : list)
        changes.set(change.date, change.mode);
    return changes;
}

// Builds the form in which the document is expected to hold a mode's change. The date must be
// plain ASCII, as fromLatin1 takes each byte for one character.
QJsonObject change(const char* date, int mode) {
    return {{QStringLiteral("date"), QString::fromLatin1(date)}, {QStringLiteral("mode"), mode}};
}

} // namespace

// Version 2: the changes as one object a date, in date order, mode 0 for "без режима".
TEST(TransferJson, CarriesTheDayChangesExactly) {
    const rasprec record = dayNightRestSchedule();
    // The dates are out of order on purpose: 15 January comes before 14 January here and after it
    // in the expected array. The first and last years also show that a year is written with four
    // digits, 1 becoming "0001".
    const DayChanges changes = changesOf({{EncodeDate(2027, 1, 15), kNoMode},
                                          {EncodeDate(2027, 1, 14), 2},
                                          {EncodeDate(1, 1, 1), 3},
                                          {EncodeDate(9999, 12, 31), 1}});
    const QByteArray json = writeTransferJson({QStringLiteral("Смена А"), record, changes});

    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object[QStringLiteral("version")].toInt(), 2);
    EXPECT_EQ(object[QStringLiteral("changes")].toArray(),
              (QJsonArray{change("0001-01-01", 3), change("2027-01-14", 2), change("2027-01-15", 0),
                          change("9999-12-31", 1)}));

    const TransferReading reading = readTransferJson(json);
    ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
    EXPECT_EQ(reading.schedule.changes, changes);
    EXPECT_EQ(recordBytes(reading.schedule.record), recordBytes(record));
}

TEST(TransferJson, CarriesTheMostChangesAScheduleMayHave) {
    const rasprec record = sixteenDaysSevenModes(EncodeDate(2000, 1, 1));
    DayChanges changes;
    // Gives each of kMaxDayChanges consecutive days a change, starting ten years before the date
    // passed for the schedule. The remainder runs through 0, for no mode, and every mode number:
    // with seven modes, day 7 gets mode 7 and day 8 gets 0 again.
    for (std::size_t i = 0; i < kMaxDayChanges; ++i)
        changes.set(EncodeDate(1990, 1, 1) + static_cast<TDateTime>(i),
                    static_cast<std::uint16_t>(i % (kMaxModes + 1)));
    const TransferReading reading =
        readTransferJson(writeTransferJson({QStringLiteral("много"), record, changes}));
    ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
    EXPECT_EQ(reading.schedule.changes, changes);
}

// The files written before the changes came, which a schedule without changes still gives.
TEST(TransferJson, ReadsAndWritesVersionOneForAScheduleWithoutChanges) {
    // This text is compared byte for byte with what the writer gives, so its four-space indents,
    // its alphabetical keys and the line break at the end are part of the test. Reformatting it
    // would make the comparison fail.
    const QByteArray versionOne = R"({
    "cycle": [
        1,
        1,
        2
    ],
    "modes": [
        {
            "color": "#ff0000",
            "name": "в день"
        },
        {
            "color": "#0000ff",
            "name": "выходной"
        }
    ],
    "name": "Смена А",
    "startdate": "2008-01-01",
    "version": 1
}
)";
    const TransferReading reading = readTransferJson(versionOne);
    ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
    EXPECT_TRUE(reading.schedule.changes.empty());
    EXPECT_EQ(recordBytes(reading.schedule.record), toByteArray(workedExample2008File()));
    EXPECT_EQ(writeTransferJson(reading.schedule), versionOne);

    // An empty "changes" array in version 2 is accepted as no changes, although the writer itself
    // would give version 1 for such a schedule.
    QJsonObject emptyChanges = QJsonDocument::fromJson(versionOne).object();
    emptyChanges[QStringLiteral("version")] = 2;
    emptyChanges[QStringLiteral("changes")] = QJsonArray();
    const TransferReading second = readTransferJson(QJsonDocument(emptyChanges).toJson());
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    EXPECT_TRUE(second.schedule.changes.empty());
}

// A NUL byte or a line break in a name went into the index and the schedule file.
TEST(TransferJson, MakesControlCharactersInNamesSpaces) {
    // Each pair is the name in the document and the name expected after reading. The length 3 is
    // needed for the first, because fromUtf16 would otherwise stop at the NUL. Every control
    // character becomes one space, and nothing is trimmed or joined: "\r\n" in front leaves two
    // spaces and the tab at the end leaves one. U+007F counts as a control character too.
    const std::pair<QString, QString> cases[] = {
        {QString::fromUtf16(u"a\0b", 3), QStringLiteral("a b")},
        {QStringLiteral("смена\nА"), QStringLiteral("смена А")},
        {QStringLiteral("\r\nдень\t"), QStringLiteral("  день ")},
        {QStringLiteral("x\u001fy\u007fz"), QStringLiteral("x y z")},
    };
    for (const auto& [name, stored] : cases) {
        SCOPED_TRACE(stored.toStdString());
        QJsonObject object = QJsonDocument::fromJson(
                                 writeTransferJson({QStringLiteral("x"), workedExample2008(), {}}))
                                 .object();
        // The names are put into finished JSON, past the writer, so that it is the reader which
        // has to replace the characters. The same text serves as schedule name and as mode name
        // because both must follow the rule.
        object[QStringLiteral("name")] = name;
        QJsonArray modes = object[QStringLiteral("modes")].toArray();
        QJsonObject mode = modes[1].toObject();
        mode[QStringLiteral("name")] = name;
        modes[1] = mode;
        object[QStringLiteral("modes")] = modes;

        const TransferReading reading = readTransferJson(QJsonDocument(object).toJson());
        ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
        EXPECT_EQ(reading.schedule.name, stored);
        EXPECT_EQ(toQString(reading.schedule.record.modes[1].name.text()), stored);
    }
}

namespace {

// Builds one expected entry of "times", with the mode counted from one, the clock times as "HH:MM"
// and the break in minutes.
QJsonObject workingTime(int mode, const char* start, const char* end, int breakMinutes) {
    return {{QStringLiteral("mode"), mode},
            {QStringLiteral("start"), QString::fromLatin1(start)},
            {QStringLiteral("end"), QString::fromLatin1(end)},
            {QStringLiteral("break"), breakMinutes}};
}

} // namespace

// Version 3: the hours beside the changes, each mode's working time in mode order.
TEST(TransferJson, CarriesTheWorkingTimesAndTheCalendarOfASchedule) {
    const rasprec record = dayNightRestSchedule();
    const QByteArray json =
        writeTransferJson({QStringLiteral("Смена А"), record, {}, dayNightHours()});

    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object[QStringLiteral("version")].toInt(), 3);
    // Version 3 writes the "changes" array even when it is empty.
    EXPECT_EQ(object[QStringLiteral("changes")].toArray(), QJsonArray());
    // Only modes with a working time have an entry, so each entry names its mode. The second one
    // ends at a time earlier than its start, which is a shift over midnight.
    EXPECT_EQ(
        object[QStringLiteral("hours")].toObject(),
        (QJsonObject{{QStringLiteral("calendar"), QStringLiteral("kz")},
                     {QStringLiteral("week"), 36},
                     {QStringLiteral("period"), QStringLiteral("quarter")},
                     {QStringLiteral("times"), QJsonArray{workingTime(1, "08:00", "20:00", 60),
                                                          workingTime(2, "20:00", "08:00", 60)}}}));

    const TransferReading reading = readTransferJson(json);
    ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
    EXPECT_EQ(reading.schedule.hours, dayNightHours());
    EXPECT_TRUE(reading.schedule.changes.empty());
    EXPECT_EQ(recordBytes(reading.schedule.record), recordBytes(record));
}

// The longest and shortest shifts, the last mode alone, and settings without any working time
// all need the new version, and come back with the day changes beside them.
TEST(TransferJson, CarriesHoursAtTheirLimits) {
    // Starts from default hours and lets the caller alter them, so each case below departs from
    // the defaults in a single setting.
    const auto hoursWith = [](const std::function<void(ScheduleHours&)>& change) {
        ScheduleHours hours;
        change(hours);
        return hours;
    };
    const ScheduleHours cases[] = {
        hoursWith([](ScheduleHours& h) {
            // The fields are start, end and break in minutes, the times counted from midnight.
            // Equal start and end mean a full 24 hours, so 0 to 0 is 1440 minutes and the break of
            // 1439 leaves one minute of work.
            h.modes[0] = WorkingTime{0, 0, 24 * 60 - 1};
        }),
        hoursWith([](ScheduleHours& h) {
            // From 23:59 to midnight, a shift of one minute, with the end written as 0.
            h.modes[0] = WorkingTime{23 * 60 + 59, 0, 0};
        }),
        hoursWith([](ScheduleHours& h) {
            // The array counts from zero, so this is the mode with number kMaxModes. Its shift
            // runs from 08:00 to 08:00 the next day.
            h.modes[kMaxModes - 1] = WorkingTime{8 * 60, 8 * 60, 0};
        }),
        hoursWith([](ScheduleHours& h) { h.country = CalendarCountry::None; }),
        hoursWith([](ScheduleHours& h) { h.country = CalendarCountry::Belarus; }),
        hoursWith([](ScheduleHours& h) { h.weekHours = 24; }),
        hoursWith([](ScheduleHours& h) { h.period = AccountingPeriod::HalfYear; }),
        hoursWith([](ScheduleHours& h) { h.period = AccountingPeriod::Year; }),
    };
    const rasprec record = sixteenDaysSevenModes(EncodeDate(2000, 1, 1));
    const DayChanges changes = changesOf({{EncodeDate(2027, 1, 14), kNoMode}});
    for (const ScheduleHours& hours : cases) {
        const QByteArray json = writeTransferJson({QStringLiteral("x"), record, changes, hours});
        SCOPED_TRACE(json.toStdString());
        // This also shows that no case equals the defaults: with the changes given here, default
        // hours would bring the version down to 2.
        EXPECT_EQ(QJsonDocument::fromJson(json).object()[QStringLiteral("version")].toInt(), 3);
        const TransferReading reading = readTransferJson(json);
        ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
        EXPECT_EQ(reading.schedule.hours, hours);
        EXPECT_EQ(reading.schedule.changes, changes);
    }
}

// The files of a schedule with changes and without hours, as they were written before hours.
TEST(TransferJson, ReadsAndWritesVersionTwoForAScheduleWithoutHours) {
    const QByteArray versionTwo = R"({
    "changes": [
        {
            "date": "2027-01-14",
            "mode": 2
        }
    ],
    "cycle": [
        1,
        1,
        2
    ],
    "modes": [
        {
            "color": "#ff0000",
            "name": "в день"
        },
        {
            "color": "#0000ff",
            "name": "выходной"
        }
    ],
    "name": "Смена А",
    "startdate": "2008-01-01",
    "version": 2
}
)";
    const TransferReading reading = readTransferJson(versionTwo);
    ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
    EXPECT_EQ(reading.schedule.changes, changesOf({{EncodeDate(2027, 1, 14), 2}}));
    // A document without "hours" reads as default hours, and this is what lets the next check get
    // version 2 back, byte for byte.
    EXPECT_TRUE(reading.schedule.hours.isDefault());
    EXPECT_EQ(writeTransferJson(reading.schedule), versionTwo);
}

namespace {

// An absence has the key "absence" with a word where a mode's change has "mode" with a number.
QJsonObject absenceChange(const QString& date, std::string_view code) {
    return {{QStringLiteral("date"), date}, {QStringLiteral("absence"), toQString(code)}};
}

// The worked example with one change of each form, as a document of the given version.
QByteArray documentWithChanges(int version, const QJsonArray& changes) {
    // Neither the version nor the changes are checked here, so a caller can build documents the
    // writer would not give, such as version 2 with an absence. The hours added from version 3 on
    // come from the writer, which leaves the changes as the part under test.
    QJsonObject object =
        QJsonDocument::fromJson(writeTransferJson({QStringLiteral("x"), workedExample2008(), {}}))
            .object();
    object[QStringLiteral("version")] = version;
    object[QStringLiteral("changes")] = changes;
    if (version >= 3)
        object[QStringLiteral("hours")] =
            QJsonDocument::fromJson(
                writeTransferJson({QStringLiteral("x"), workedExample2008(), {}, dayNightHours()}))
                .object()[QStringLiteral("hours")];
    return QJsonDocument(object).toJson();
}

} // namespace

// Version 4: every absence by its word beside the modes' changes, with or without hours.
TEST(TransferJson, CarriesEveryAbsence) {
    const rasprec record = dayNightRestSchedule();
    DayChanges changes;
    changes.set(EncodeDate(2027, 1, 1), 2);
    QJsonArray expected{change("2027-01-01", 2)};
    for (const AbsenceKind& kind : kAbsenceKinds) {
        // Each kind gets a day of its own after the mode's change on 1 January: index 0 falls on 2
        // January, index 1 on the 3rd. The document is in date order while the expected array
        // grows in table order, so kAbsenceKinds must be sorted by index.
        const int day = 2 + static_cast<int>(indexOf(kind.absence));
        changes.set(EncodeDate(2027, 1, day), kind.absence);
        expected.append(absenceChange(QString::asprintf("2027-01-%02d", day), kind.code));
    }
    changes.set(EncodeDate(2027, 2, 1), kNoMode);
    expected.append(change("2027-02-01", 0));
    // Absences alone must raise the version to 4, so the same changes are written once with
    // default hours and once with hours set.
    for (const ScheduleHours& hours : {ScheduleHours{}, dayNightHours()}) {
        const QByteArray json =
            writeTransferJson({QStringLiteral("Смена А"), record, changes, hours});
        SCOPED_TRACE(json.toStdString());
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        EXPECT_EQ(object[QStringLiteral("version")].toInt(), 4);
        EXPECT_EQ(object[QStringLiteral("changes")].toArray(), expected);
        const TransferReading reading = readTransferJson(json);
        ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
        EXPECT_EQ(reading.schedule.changes, changes);
        EXPECT_EQ(reading.schedule.hours, hours);
        EXPECT_EQ(writeTransferJson(reading.schedule), json);
    }
}

// An absence is read only where the version has them, by a word the store knows, alone on its day.
TEST(TransferJson, RefusesAbsencesTheFormatDoesNotHold) {
    const QString date = QStringLiteral("2027-01-14");
    const QJsonObject leave = absenceChange(date, "leave");
    // Each pair is a document and a part of the error it must give. Positions in the messages
    // count from one, so a fault in the second change is reported at changes[2]. The words are
    // case-sensitive, and even mode 0 may not stand beside an absence. Versions 2 and 3 know only
    // "mode", so there an absence is reported as a missing "mode" field. The last case relies on
    // the writer's single space after the colon to find the version text.
    const std::pair<QByteArray, QString> cases[] = {
        {documentWithChanges(4, {absenceChange(date, "vacation")}),
         QStringLiteral("Ошибка в поле «changes[1].absence»: неизвестный вид отсутствия "
                        "«vacation»: ожидается leave, sick, trip, off или study.")},
        {documentWithChanges(4, {change("2027-01-13", 1), absenceChange(date, "Leave")}),
         QStringLiteral("«changes[2].absence»: неизвестный вид отсутствия «Leave»")},
        {documentWithChanges(
             4, {QJsonObject{{QStringLiteral("date"), date}, {QStringLiteral("absence"), 1}}}),
         QStringLiteral("«changes[1].absence»: ожидается текст")},
        {documentWithChanges(4, {QJsonObject{{QStringLiteral("date"), date},
                                             {QStringLiteral("mode"), 0},
                                             {QStringLiteral("absence"), QStringLiteral("sick")}}}),
         QStringLiteral("«changes[1].mode»: у дня с отсутствием не бывает номера режима")},
        {documentWithChanges(4, {QJsonObject{{QStringLiteral("date"), date},
                                             {QStringLiteral("absence"), QStringLiteral("sick")},
                                             {QStringLiteral("note"), 1}}}),
         QStringLiteral("«changes[1].note»")},
        {documentWithChanges(4, {leave, absenceChange(date, "off")}),
         QStringLiteral("«changes[2].date»: дата 2027-01-14 уже изменена в «changes[1]»")},
        {documentWithChanges(4, {1}),
         QStringLiteral("«changes[1]»: ожидается объект с полями «date» и «mode» или «date» и "
                        "«absence»")},
        {documentWithChanges(3, {leave}), QStringLiteral("«changes[1].mode»: нет такого поля")},
        {documentWithChanges(2, {leave}), QStringLiteral("«changes[1].mode»: нет такого поля")},
        {documentWithChanges(4, {}).replace("\"version\": 4", "\"version\": 5"),
         QStringLiteral("«version»: версия формата должна быть от 1 до 4")},
    };
    for (const auto& [json, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        const TransferReading reading = readTransferJson(json);
        // A document that is wrongly accepted ends the whole test here, and the cases after it are
        // not tried.
        ASSERT_FALSE(reading.ok());
        EXPECT_TRUE(reading.error.contains(message)) << reading.error.toStdString();
    }
    // The same builder with one correct absence must be accepted. This shows that the refusals
    // above come from what each case altered and not from the rest of the document.
    const TransferReading sound = readTransferJson(documentWithChanges(4, {leave}));
    ASSERT_TRUE(sound.ok()) << sound.error.toStdString();
    EXPECT_EQ(sound.schedule.changes.absenceOn(EncodeDate(2027, 1, 14)), Absence::Leave);
}
