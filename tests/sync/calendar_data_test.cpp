#include <QList>
#include <gtest/gtest.h>
#include <sync/calendar_data.h>

namespace {

const QByteArray kSent = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                         "DTSTART;VALUE=DATE:20270101\r\nSUMMARY:в ночь\r\n"
                         "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT2H\r\nEND:VALARM\r\n"
                         "END:VEVENT\r\nEND:VCALENDAR\r\n";

TEST(CalendarData, StoredFormsOfTheSameEventAreTheSame) {
    const QByteArray reordered = "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\n"
                                 "SUMMARY:в \n ночь\nBEGIN:VALARM\nTRIGGER:-PT2H\nACTION:DISPLAY\n"
                                 "END:VALARM\nDTSTART;VALUE=DATE:20270101\nUID:a\n"
                                 "END:VEVENT\nEND:VCALENDAR\n";
    EXPECT_TRUE(sameCalendarData(kSent, reordered));
}

TEST(CalendarData, AnyChangedValueOrPlaceIsADifference) {
    struct Case {
        const char* what;
        QList<std::pair<QByteArray, QByteArray>> replacements;
    };
    const Case cases[] = {
        {"a summary", {{"SUMMARY:в ночь", "SUMMARY:в день"}}},
        {"a property moved into the alarm",
         {{"UID:a\r\n", ""}, {"TRIGGER:-PT2H\r\n", "TRIGGER:-PT2H\r\nUID:a\r\n"}}},
        {"an alarm gone",
         {{"BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT2H\r\nEND:VALARM\r\n", ""}}},
        {"a line folded without the space kept", {{"SUMMARY:в ночь", "SUMMARY:в\r\n ночь"}}},
    };
    for (const Case& change : cases) {
        QByteArray changed = kSent;
        for (const auto& [from, to] : change.replacements)
            changed.replace(from, to);
        EXPECT_FALSE(sameCalendarData(kSent, changed)) << change.what;
    }
}

} // namespace
