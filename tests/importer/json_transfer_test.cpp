#include "import_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <importer/json_transfer.h>
#include <platform/qt_text.h>
#include <span>

namespace {

QByteArray recordBytes(const rasprec& record) {
    const auto bytes = writeRasprec(record);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

std::span<const std::uint8_t> asBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

} // namespace

TEST(TransferJson, CarriesTheWorkedExampleFileWhole) {
    const QByteArray golden = toByteArray(workedExample2008File());
    const rasprec record = readRasprec(asBytes(golden), "schedule_2008.skd");
    const QByteArray json = writeTransferJson({QStringLiteral("Смена А"), record, {}});

    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object[QStringLiteral("version")].toInt(), 1);
    EXPECT_EQ(object[QStringLiteral("name")].toString(), QStringLiteral("Смена А"));
    EXPECT_EQ(object[QStringLiteral("startdate")].toString(), QStringLiteral("2008-01-01"));
    EXPECT_EQ(object[QStringLiteral("cycle")].toArray(), (QJsonArray{1, 1, 2}));
    const QJsonArray modes{QJsonObject{{QStringLiteral("name"), QStringLiteral("в день")},
                                       {QStringLiteral("color"), QStringLiteral("#ff0000")}},
                           QJsonObject{{QStringLiteral("name"), QStringLiteral("выходной")},
                                       {QStringLiteral("color"), QStringLiteral("#0000ff")}}};
    EXPECT_EQ(object[QStringLiteral("modes")].toArray(), modes);

    const TransferReading reading = readTransferJson(json);
    ASSERT_TRUE(reading.ok()) << reading.error.toStdString();
    EXPECT_EQ(reading.schedule.name, QStringLiteral("Смена А"));
    EXPECT_EQ(recordBytes(reading.schedule.record), golden);
}

TEST(TransferJson, CarriesSchedulesAtTheLimitsOfTheStore) {
    std::vector<ModeSpec> sevenModes;
    for (int k = 0; k < kMaxModes; ++k)
        sevenModes.push_back({repeated("ж", k == 0 ? kModeNameBytes : static_cast<std::size_t>(k)),
                              makeColor(k * 30, 255 - k, k)});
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

TEST(TransferJson, CutsNamesOverTheirFieldByEncodedBytes) {
    rasprec record = makeSchedule(EncodeDate(2008, 1, 1), {1}, {{"в день", 0}});
    QJsonObject object =
        QJsonDocument::fromJson(writeTransferJson({QStringLiteral("x"), record, {}})).object();
    QJsonArray modes = object[QStringLiteral("modes")].toArray();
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

DayChanges changesOf(std::initializer_list<DayChange> list) {
    DayChanges changes;
    for (const DayChange& change : list)
        changes.set(change.date, change.mode);
    return changes;
}

QJsonObject change(const char* date, int mode) {
    return {{QStringLiteral("date"), QString::fromLatin1(date)}, {QStringLiteral("mode"), mode}};
}

} // namespace

// Version 2: the changes as one object a date, in date order, mode 0 for "без режима".
TEST(TransferJson, CarriesTheDayChangesExactly) {
    const rasprec record = dayNightRestSchedule();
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

    QJsonObject emptyChanges = QJsonDocument::fromJson(versionOne).object();
    emptyChanges[QStringLiteral("version")] = 2;
    emptyChanges[QStringLiteral("changes")] = QJsonArray();
    const TransferReading second = readTransferJson(QJsonDocument(emptyChanges).toJson());
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    EXPECT_TRUE(second.schedule.changes.empty());
}

// A NUL byte or a line break in a name went into the index and the schedule file.
TEST(TransferJson, MakesControlCharactersInNamesSpaces) {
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
