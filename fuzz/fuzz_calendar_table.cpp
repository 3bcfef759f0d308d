// Any bytes either read as a production calendar table or fail with a message that names the
// file; a table read writes back as the same bytes, in date order, every day within the years.
#include "store/production_calendar.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    CalendarTable table;
    try {
        table = readCalendarTableWithOrigin(file, "x.tsv");
    } catch (const DamagedCalendarError& error) {
        check(std::string_view(error.what())
                  .starts_with("Файл производственного календаря \"x.tsv\" повреждён: "));
        return 0;
    }
    check(!table.days.empty());
    check(std::adjacent_find(table.days.begin(), table.days.end(),
                             [](const ProductionDay& a, const ProductionDay& b) {
                                 return a.date >= b.date;
                             }) == table.days.end());
    for (const ProductionDay& day : table.days)
        check(isValidStoredDate(day.date) && (day.kind == DayKind::Holiday) != day.holiday.empty());
    const std::vector<std::uint8_t> written = writeCalendarTable(table.days, table.origin);
    check(std::equal(written.begin(), written.end(), file.begin(), file.end()));
    return 0;
}
