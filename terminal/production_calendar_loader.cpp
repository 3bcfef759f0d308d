/*
 * Loads a country's production calendar from two folders, one derived from where the running
 * binary lies and one from the store.
 */
#include "production_calendar_loader.h"

#include <system_error>

std::filesystem::path runningProgramFolder() {
    std::error_code error;
    // The error_code overload reports a failed read without throwing.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

ProductionCalendar loadSmenaCalendar(CalendarCountry country,
                                     const std::filesystem::path& storeFolder) {
    return ProductionCalendar::load(country, shippedCalendarFolder(runningProgramFolder()),
                                    userCalendarFolder(storeFolder));
}
