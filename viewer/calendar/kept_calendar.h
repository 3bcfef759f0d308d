#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <store/production_calendar.h>
#include <store/schedule_store.h>
#include <string>

// The production calendar that a shown schedule follows, and the hours that name it. A damaged
// hours or calendar file gives no calendar, so that the schedule shows without holidays, and the
// file's message; a damaged hours file gives no hours either.
struct ScheduleCalendar {
    std::shared_ptr<const ProductionCalendar> calendar = std::make_shared<ProductionCalendar>();
    std::optional<std::string> fault{};
    ScheduleHours hours{};
};

// The calendar of the schedule a window shows, loaded once and kept while the same schedule is
// shown in the same country; its hours file is read at every look, as a dialog may change it.
class KeptCalendar {
public:
    ScheduleCalendar of(const ScheduleStore& store, const ScheduleEntry& entry,
                        const rasprec& schedule);

private:
    struct Source {
        std::filesystem::path directory;
        std::string filename;
        std::uint16_t slot = 0;
        CalendarCountry country = CalendarCountry::Russia;

        friend bool operator==(const Source&, const Source&) = default;
    };
    struct Kept {
        Source source;
        ScheduleCalendar calendar;
    };

    std::optional<Kept> kept;
};
