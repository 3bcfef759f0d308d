/*
 * Builds JSON by joining strings. Helpers return fragments for a day, a month or a set of figures,
 * and the public functions join them into whole documents that end in a line break. Names pass
 * through jsonString in the caller's style, while codes, dates and numbers are written as they
 * are. What is absent is treated in two ways: a missing mode is written as null, but a missing
 * absence, date range or note leaves its member out.
 */
#include "json_output.h"

#include "date_words.h"
#include "json_text.h"

namespace {

std::string absenceJson(const AbsenceKind& kind, const ShownSchedule& schedule, JsonStyle style) {
    return "{\"code\": \"" + std::string(kind.code) +
           "\", \"name\": " + jsonString(kind.name, style) + ", \"color\": \"" +
           hexColour(schedule.colourOf(kind.absence)) + "\"}";
}

// A day of an absence names it by its ASCII word; other days say nothing of absences.
std::string absenceMember(DayMode day) {
    // The member carries its own leading comma, so dayJson can append the result, empty or not,
    // without leaving a stray comma.
    return day.absence ? ", \"absence\": \"" + std::string(kindOf(*day.absence).code) + '"'
                       : std::string();
}

std::string dayJson(TDateTime date, const ShownSchedule& schedule, DayMode day) {
    // Only the mode's number is given here; its name is looked up in the "modes" list of the same
    // document. The word null goes in without quotes, as a JSON null.
    const std::string mode = schedule.modeOf(day) ? std::to_string(day.mode) : "null";
    return "{\"date\": \"" + isoDate(date) + "\", \"mode\": " + mode +
           ", \"changed\": " + boolean(day.changed) + absenceMember(day) + "}";
}

std::string monthJson(const MonthModel& month, const ShownSchedule& schedule) {
    std::string json = "    {\"year\": " + std::to_string(month.month.year) +
                       ", \"month\": " + std::to_string(month.month.month) + ", \"days\": [\n";
    for (const CalendarDay& day : month.days) {
        json += "      " + dayJson(day.date, schedule, day.mode);
        // The last day is recognised by its address, so the loop variable must stay a reference: a
        // copy would never match and the list would end in a comma.
        json += &day != &month.days.back() ? ",\n" : "\n";
    }
    return json + "    ]}";
}

// Days by mode number, modes first and the days without a mode last.
std::string daysJson(const PeriodFigures& figures, std::size_t modeCount) {
    std::string json = "{";
    // Each mode can end in a comma because the "0" entry follows in any case: two modes with 10
    // and 12 days give {"1": 10, "2": 12, "0": 0}.
    for (std::size_t mode = 1; mode <= modeCount; ++mode)
        json += '"' + std::to_string(mode) + "\": " + std::to_string(figures.days[mode]) + ", ";
    return json + "\"0\": " + std::to_string(figures.days[kNoMode]) + "}";
}

// Days by the absences' ASCII words, of the absences counted alone.
std::string absenceDaysJson(const PeriodFigures& figures, const AbsencesShown& counted) {
    std::string json;
    for (const AbsenceKind& kind : kAbsenceKinds)
        if (counted[indexOf(kind.absence)])
            json += std::string(json.empty() ? "" : ", ") + '"' + std::string(kind.code) +
                    "\": " + std::to_string(figures.absenceDays[indexOf(kind.absence)]);
    // Nothing counted gives no "absence_days" member at all, not an empty object.
    return json.empty() ? json : ", \"absence_days\": {" + json + "}";
}

std::string figuresJson(const PeriodFigures& figures, std::size_t modeCount,
                        const AbsencesShown& counted) {
    // The members come without braces, so that a month can put its year and month before them. As
    // counted comes from the report's total, a month without a counted absence still gives it as
    // 0. The hours are unquoted, since decimalHours writes plain decimal numbers.
    return "\"days\": " + daysJson(figures, modeCount) + absenceDaysJson(figures, counted) +
           ", \"hours\": " + decimalHours(figures.hours) +
           ", \"night_hours\": " + decimalHours(figures.nightHours) +
           ", \"holiday_hours\": " + decimalHours(figures.holidayHours) +
           ", \"norm_hours\": " + decimalHours(figures.normHours) +
           ", \"balance_hours\": " + decimalHours(figures.balanceHours());
}

} // namespace

std::string dateJson(TDateTime date, const ShownSchedule& schedule, DayMode day, JsonStyle style) {
    const ShownMode* mode = schedule.modeOf(day);
    return "{\"date\": \"" + isoDate(date) +
           "\", \"schedule\": " + jsonString(schedule.name, style) +
           ", \"mode\": " + (mode ? modeJson(day.mode, *mode, style) : "null") +
           ", \"changed\": " + boolean(day.changed) +
           (day.absence ? ", \"absence\": " + absenceJson(kindOf(*day.absence), schedule, style)
                        : std::string()) +
           "}\n";
}

std::string monthsJson(const MonthRows& months, const ShownSchedule& schedule,
                       const DaySource& days, JsonStyle style) {
    std::vector<std::string> modes;
    // The number is the place in the list plus one, the same number that the days give as their
    // "mode".
    for (std::size_t k = 0; k < schedule.modes.size(); ++k)
        modes.push_back("    " + modeJson(static_cast<int>(k + 1), schedule.modes[k], style));
    std::vector<std::string> monthItems;
    // The rows only arrange months for display; here they are flattened into one list in the same
    // order.
    for (const std::vector<YearMonth>& row : months.rows) {
        for (const YearMonth& month : row)
            monthItems.push_back(monthJson(days.month(month), schedule));
    }
    // The absences are gathered over the whole span from the first shown day to the last, so the
    // codes used by the days find their name and colour in the list.
    const auto [first, last] = daysOf(months);
    const AbsencesShown shown = absencesBetween(days.changes, first, last);
    std::vector<std::string> absences;
    for (const AbsenceKind& kind : kAbsenceKinds)
        if (shown[indexOf(kind.absence)])
            absences.push_back("    " + absenceJson(kind, schedule, style));
    return "{\n  \"schedule\": " + jsonString(schedule.name, style) +
           ",\n  \"modes\": " + itemLines(modes) +
           (absences.empty() ? std::string() : ",\n  \"absences\": " + itemLines(absences)) +
           ",\n  \"months\": " + itemLines(monthItems) + "\n}\n";
}

std::string hoursJson(const HoursReport& report, const ShownSchedule& schedule, JsonStyle style) {
    const std::size_t modeCount = schedule.modes.size();
    const AbsencesShown counted = countedAbsences(report);
    std::vector<std::string> months;
    for (std::size_t row = 0; row < report.rows.size(); ++row)
        months.push_back("    {\"year\": " + std::to_string(report.months[row].year) +
                         ", \"month\": " + std::to_string(report.months[row].month) + ", " +
                         figuresJson(report.rows[row], modeCount, counted) + "}");
    std::string json = "{\n  \"schedule\": " + jsonString(schedule.name, style) + ",\n";
    // Only datesHours sets these two; reports for a month or a year go without the range.
    if (report.from && report.to)
        json += "  \"from\": \"" + isoDate(*report.from) + "\", \"to\": \"" + isoDate(*report.to) +
                "\",\n";
    // The note stands once for the report and, unlike the text table, does not name the years.
    if (!report.lawYears.empty())
        json += "  \"note\": " + jsonString(kLawHolidaysNote, style) + ",\n";
    return json + "  \"months\": " + itemLines(months) + ",\n  \"total\": {" +
           figuresJson(report.total, modeCount, counted) + "}\n}\n";
}

std::string listJson(const std::vector<ScheduleEntry>& entries, JsonStyle style) {
    std::vector<std::string> items;
    // The slot is the entry's own number, not its place in the list.
    for (const ScheduleEntry& entry : entries)
        items.push_back("    {\"slot\": " + std::to_string(entry.slot) +
                        ", \"name\": " + jsonString(entry.name, style) + "}");
    return "{\n  \"schedules\": " + itemLines(items) + "\n}\n";
}
