#pragma once

#include "colour_output.h"
#include "month_layout.h"

#include <optional>
#include <string>
#include <vector>

// What one run shows.
enum class Shown { Months, Date, List, Hours, All, Chart, Help, Version };
enum class Span { Unset, One, Three, Year };

struct Options {
    Shown shown = Shown::Months;
    Span span = Span::Unset;
    std::vector<std::string> monthAndYear; // the words after the options: [[MONTH] YEAR]
    std::optional<std::string> schedule;
    std::optional<std::string> date;
    std::optional<std::string> from; // --from and --to: the dates of --hours
    std::optional<std::string> to;
    std::optional<std::string> store;
    bool json = false;
    ColourChoice colour = ColourChoice::Auto;
};

// GNU-style options, arguments in UTF-8. Throws UsageError for options that are unknown, lack
// their value or do not go together.
Options parseOptions(const std::vector<std::string>& arguments);

// The months that the options ask for, around the current month when they name none. Throws
// SmenaError for a month or year that does not exist, UsageError for -1 or -3 with a year alone.
MonthRows chosenMonths(const Options& options, YearMonth current);

// What --hours counts: a month (the current one unless the words name one), a year, or the dates
// of --from and --to, which the caller reads. Throws as chosenMonths.
enum class HoursSpan { Month, Year, Dates };
struct HoursChoice {
    HoursSpan span = HoursSpan::Month;
    YearMonth month{}; // the month, or January of the year
};
HoursChoice chosenHours(const Options& options, YearMonth current);

// The month of --chart: the one the words name, else the current one. Throws as chosenMonths.
YearMonth chosenChartMonth(const Options& options, YearMonth current);

// The Russian --help text and the --version line.
std::string helpText();
std::string versionText();
