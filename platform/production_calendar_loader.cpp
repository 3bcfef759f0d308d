/*
 * Joins the two folders a calendar is read from, one found from the program's directory and one
 * from the store folder.
 */
#include "production_calendar_loader.h"

#include "qt_text.h"
#include "shell.h"

ProductionCalendar loadProductionCalendar(CalendarCountry country,
                                          const std::filesystem::path& storeFolder) {
    return ProductionCalendar::load(country, shippedCalendarFolder(toPath(programDirectory())),
                                    userCalendarFolder(storeFolder));
}
