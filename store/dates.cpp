#include "dates.h"

#include "store_error.h"

#include <QDate>
#include <cmath>

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
constexpr sys_days kFirstDay = sys_days{year{1} / January / 1};
constexpr sys_days kLastDay = sys_days{year{9999} / December / 31};

} // namespace

std::uint16_t MonthDays(std::uint16_t month, std::uint16_t year) {
    const auto last = std::chrono::year{year} / std::chrono::month{month} / std::chrono::last;
    return static_cast<std::uint16_t>(static_cast<unsigned>(last.day()));
}

TDateTime EncodeDate(int yearValue, int monthValue, int dayValue) {
    // Checked before the chrono types see them: those keep only the low byte of a month or day.
    if (yearValue < 1 || yearValue > 9999 || monthValue < 1 || monthValue > 12 || dayValue < 1 ||
        dayValue > 31)
        throw StoreError(QString::fromLatin1(kDateEncodeError));
    const year_month_day date{year{yearValue}, month{static_cast<unsigned>(monthValue)},
                              day{static_cast<unsigned>(dayValue)}};
    if (!date.ok())
        throw StoreError(QString::fromLatin1(kDateEncodeError));
    return FromSysDays(sys_days{date});
}

sys_days ToSysDays(TDateTime date) {
    return kEpoch + days{static_cast<long long>(std::floor(date))};
}

TDateTime FromSysDays(sys_days dayValue) {
    return static_cast<TDateTime>((dayValue - kEpoch).count());
}

DateParts DecodeDate(TDateTime date) {
    const year_month_day parts{ToSysDays(date)};
    return {static_cast<std::uint16_t>(static_cast<int>(parts.year())),
            static_cast<std::uint16_t>(static_cast<unsigned>(parts.month())),
            static_cast<std::uint16_t>(static_cast<unsigned>(parts.day()))};
}

int DayOfWeek(TDateTime date) {
    return static_cast<int>(weekday{ToSysDays(date)}.c_encoding()) + 1;
}

bool IsValidStoredDate(TDateTime date) {
    return std::isfinite(date) && std::floor(date) == date && date >= FromSysDays(kFirstDay) &&
           date <= FromSysDays(kLastDay);
}

year_month_day SystemToday() {
    const QDate today = QDate::currentDate(); // the user's local day, not UTC's
    return year{today.year()} / month{static_cast<unsigned>(today.month())} /
           day{static_cast<unsigned>(today.day())};
}
