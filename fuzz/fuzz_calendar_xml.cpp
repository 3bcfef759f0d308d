// Any bytes either read as a production calendar in the common XML form or fail with a message
// that names the file; what was read is a calendar of one year in date order, which the table
// form keeps as it is.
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
    std::vector<ProductionDay> days;
    try {
        days = readCalendarXml({data, size}, "c.xml");
    } catch (const DamagedCalendarError& error) {
        check(std::string_view(error.what())
                  .starts_with("Файл производственного календаря \"c.xml\" повреждён: "));
        return 0;
    }
    check(!days.empty());
    const int year = DecodeDate(days.front().date).year;
    for (std::size_t k = 0; k < days.size(); ++k) {
        check(DecodeDate(days[k].date).year == year);
        check(k == 0 || days[k - 1].date < days[k].date);
        check((days[k].kind == DayKind::Holiday) != days[k].holiday.empty());
    }
    check(readCalendarTable(writeCalendarTable(days), "x.tsv") == days);
    return 0;
}
