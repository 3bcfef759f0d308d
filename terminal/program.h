#pragma once

#include "store_access.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <store/absence_colors.h>
#include <store/dates.h>
#include <store/production_calendar.h>
#include <string>
#include <vector>

// Everything a run of smena takes from its process.
struct Invocation {
    std::vector<std::string> arguments; // after the program's name, in the locale's encoding
    std::string codeset;                // nl_langinfo(CODESET)
    TDateTime today = 0;
    bool outputIsTerminal = false;
    std::optional<std::string> noColor; // $NO_COLOR
    std::optional<std::string> term;    // $TERM
    std::optional<std::string> columns; // $COLUMNS
    std::size_t terminalColumns = 0;    // the width of the output's terminal; 0 when unknown
    StorePlaces places;
    // The viewer's saved selection; asked only when no schedule is named. A StoreError from it
    // is told on standard error and the first schedule shown.
    std::function<int()> savedSelection;
    // The production calendar of a country, with the years that the user added to the store;
    // asked by the calendars of months and by --hours.
    std::function<ProductionCalendar(CalendarCountry, const std::filesystem::path& storeFolder)>
        calendarOf;
    // The colours the user chose for absences, asked by the coloured chart; unset, the defaults.
    std::function<AbsenceColors()> absenceColors;
};

// What the run writes, whole, and its exit status: 0, 1 (one line on errors) or 2 (usage).
struct Outcome {
    int status = 0;
    std::string output;
    std::string errors;
};

Outcome runSmena(const Invocation& invocation);
// What is told when the output could not be written (a full disk, a closed output).
Outcome outputFailure(const Invocation& invocation);
