#include "production_calendar.h"

// The least the views need until the calendar's reader is in: no calendar, no holidays.

ProductionCalendar ProductionCalendar::load(CalendarCountry, const std::filesystem::path&,
                                            const std::filesystem::path&) {
    return {};
}

CalendarDayFacts ProductionCalendar::day(TDateTime) const {
    return {};
}

YearSource ProductionCalendar::sourceOf(int) const {
    return YearSource::None;
}

std::string ProductionCalendar::originOf(int) const {
    return {};
}
