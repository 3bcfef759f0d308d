/*
 * Turns one invocation into the output, error text and exit status of the process, writing nothing
 * itself. runSmena decodes the arguments from the locale, parses them and hands them to a Run,
 * whose text() picks one view; the views read schedules through the store functions and format
 * them as text or JSON. Only the finished strings are turned back into the locale's encoding.
 * Warnings and the failed flag gather in the Run while text() works, so they are read after it.
 * Errors travel as exceptions up to runSmena, which maps them to status 1 or 2.
 */
#include "program.h"

#include "all_schedules.h"
#include "chart.h"
#include "date_words.h"
#include "errors.h"
#include "hours_table.h"
#include "json_output.h"
#include "locale_text.h"
#include "options.h"
#include "terminal_text.h"

#include <charconv>
#include <map>
#include <memory>
#include <store/store_error.h>

namespace {

constexpr std::string_view kProgram = "smena: ";
// Appended to usage errors alone, straight after the message, hence the leading full stop.
constexpr std::string_view kHelpHint = ". Подробнее: smena --help";
constexpr std::string_view kUnexpected = "непредвиденная ошибка: ";
constexpr std::string_view kDatesReversed = "дата --to раньше даты --from";
// The width of a chart into a pipe, or on a terminal that does not tell its own.
constexpr std::size_t kDefaultColumns = 80;
constexpr std::string_view kOutputFailed =
    "не удаётся записать вывод: стандартный вывод закрыт или на диске нет места";

std::string badDateMessage(const std::string& word) {
    return "неверная дата «" + word +
           "»: нужно сегодня, завтра, вчера, +N или -N дней, ДД.ММ.ГГГГ, ДД.ММ или ГГГГ-ММ-ДД "
           "в годах от 1 до 9999";
}

YearMonth monthOf(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return {parts.year, parts.month};
}

std::string listText(const std::vector<ScheduleEntry>& entries) {
    std::string text;
    for (const ScheduleEntry& entry : entries) {
        // A slot of one digit gets a space in front so that the names line up: 7 becomes " 7" and
        // 12 stays "12".
        const std::string slot = std::to_string(entry.slot);
        text +=
            std::string(slot.size() < 2 ? 1 : 0, ' ') + slot + "  " + printable(entry.name) + '\n';
    }
    return text;
}

// --all shows no holidays: no calendar is loaded for it.
ProductionCalendar noCalendar(CalendarCountry, const std::filesystem::path&) {
    return {};
}

// Each country's calendar loaded once for all the schedules that follow it; a damaged one is
// tried again for each, and told once.
CalendarLoader loadingOnce(const CalendarLoader& load) {
    // Held by shared_ptr so that copies of the returned lambda share one map, and so that the
    // lambda, which is not mutable, can still add to it.
    auto loaded = std::make_shared<std::map<CalendarCountry, ProductionCalendar>>();
    return [load, loaded](CalendarCountry country, const std::filesystem::path& folder) {
        // The key is the country alone and a hit ignores folder, so one such loader must serve one
        // store, as it does in chart().
        const auto found = loaded->find(country);
        if (found != loaded->end())
            return found->second;
        // load runs before anything is stored: when it throws, the map stays without that country
        // and the next schedule asks again.
        return loaded->emplace(country, load(country, folder)).first->second;
    };
}

// $COLUMNS when it is a positive number.
std::optional<std::size_t> columnsOf(const std::optional<std::string>& variable) {
    if (!variable)
        return std::nullopt;
    std::size_t value = 0;
    const char* end = variable->data() + variable->size();
    const auto [stop, error] = std::from_chars(variable->data(), end, value);
    // The number must fill the whole text: "120" gives 120, "120x" stops early, an empty text,
    // "-5" or a number too large is an error, and "0" is refused by its value.
    if (error != std::errc() || stop != end || value == 0)
        return std::nullopt;
    return value;
}

// The run without its error handling, in UTF-8. JSON is written in ASCII alone where the locale
// is not UTF-8, so that it reads the same in the locale's encoding.
class Run {
public:
    Run(const Invocation& invocation, const Options& options, const LocaleText& locale)
        : invocation(invocation), options(options), json{!locale.isUtf8()} {}

    std::string text() const {
        switch (options.shown) {
        case Shown::Help:
            return helpText();
        case Shown::Version:
            return versionText();
        case Shown::List:
            return list();
        case Shown::Date:
            return date();
        case Shown::Hours:
            return hours();
        case Shown::All:
            return all();
        case Shown::Chart:
            return chart();
        // Leaves the switch for the return below it, so the function ends in a return while the
        // switch needs no default.
        case Shown::Months:
            break;
        }
        return months();
    }

private:
    // Opens the store anew on each call, so hours(), which reads from it several times, keeps one
    // in a variable.
    ScheduleStore store() const { return openStore(options.store, invocation.places); }

    // The chosen schedule's days from first to last.
    ReadSchedule chosenSchedule(const ScheduleStore& store, TDateTime first, TDateTime last) const {
        ReadSchedule schedule = readSchedule(
            store, chooseSchedule(store, options.schedule, [this] { return savedSelection(); }),
            invocation.calendarOf, first, last);
        shown(schedule);
        return schedule;
    }

    // Tells the read's warnings, and gives its absences the user's colours.
    void shown(ReadSchedule& schedule) const {
        for (const std::string& warning : schedule.warnings)
            warn(warning);
        // The user's colours are asked for only when the days read hold an absence; otherwise the
        // defaults set in ShownSchedule stay.
        if (schedule.days.changes.hasAbsences() && invocation.absenceColors)
            schedule.shown.absenceColours = invocation.absenceColors();
    }

    // As in the viewer, a saved selection that cannot be read is told and the first schedule
    // shown: the schedule matters more.
    int savedSelection() const {
        try {
            // Only a StoreError becomes position 0; any other exception goes on to runSmena and
            // ends the run.
            return invocation.savedSelection();
        } catch (const StoreError& error) {
            warn(error.what());
            return 0;
        }
    }

    // Gives each warning its own line after the program's name and skips empty ones. It can be
    // const because warnings is mutable.
    void warn(const std::string& warning) const {
        if (!warning.empty())
            warnings += std::string(kProgram) + printable(warning) + '\n';
    }

    std::string list() const {
        // Asks the store directly and not through storedSchedules, so a store without schedules
        // gives an empty list here instead of an error.
        const std::vector<ScheduleEntry> entries = store().loadUsedSlots();
        return options.json ? listJson(entries, json) : listText(entries);
    }

    TDateTime dateOf(const std::string& word) const {
        const std::optional<TDateTime> day = parseDateWord(word, invocation.today);
        if (!day)
            throw SmenaError(badDateMessage(word));
        return *day;
    }

    std::string date() const {
        // Dereferenced without a check: Shown::Date must come with options.date set.
        const TDateTime day = dateOf(*options.date);
        const ReadSchedule schedule = chosenSchedule(store(), day, day);
        const DayMode mode = schedule.days.on(day);
        if (options.json)
            return dateJson(day, schedule.shown, mode, json);
        // An absence goes before the mode: a day that has both prints the absence's name alone.
        if (mode.absence)
            return std::string(kindOf(*mode.absence).name) + '\n';
        const ShownMode* shown = schedule.shown.modeOf(mode);
        return (shown ? printable(shown->name) : std::string(kNoModeName)) + '\n';
    }

    // The dates are read before the store is opened, so that a wrong one is told first.
    std::string hours() const {
        const HoursChoice choice = chosenHours(options, monthOf(invocation.today));
        const std::optional<std::pair<TDateTime, TDateTime>> dates = chosenDates(choice);
        const ScheduleStore opened = store();
        const ScheduleEntry entry =
            chooseSchedule(opened, options.schedule, [this] { return savedSelection(); });
        // The overload without dates takes all the changes, where the other views read only those
        // between their first and last day.
        ReadSchedule schedule = readSchedule(opened, entry, invocation.calendarOf);
        shown(schedule);
        // Nothing is caught here, unlike in the calendar read of store_access.cpp, where a damaged
        // hours file is only a warning: the report cannot be made without the hours, so the error
        // ends the run.
        const ScheduleHours hours = opened.readHours(entry, schedule.days.schedule);
        // The months' calendar, unless a damaged file kept it from them: then it is told here.
        std::optional<ProductionCalendar> loaded;
        // The pointer is also null when the schedule's country is None, and then the loader is
        // asked for None. The reference leads into schedule or into loaded, which both live until
        // the report is formatted. If the load throws again, the warning gathered for the same
        // file is dropped and the error alone is told.
        const ProductionCalendar& calendar =
            schedule.days.calendar
                ? *schedule.days.calendar
                : loaded.emplace(invocation.calendarOf(hours.country, opened.directory()));
        const HoursSource source{schedule.days, hours, calendar};
        // dates is set exactly when the span is Dates, so only Year and Month are left to tell
        // apart after it.
        const HoursReport report = dates ? datesHours(source, dates->first, dates->second)
                                   : choice.span == HoursSpan::Year
                                       ? yearHours(source, choice.month.year)
                                       : monthHours(source, choice.month);
        return options.json ? hoursJson(report, schedule.shown, json)
                            : hoursText(report, schedule.shown);
    }

    std::optional<std::pair<TDateTime, TDateTime>> chosenDates(const HoursChoice& choice) const {
        if (choice.span != HoursSpan::Dates)
            return std::nullopt;
        // The span Dates must come with both --from and --to set, as neither is checked here.
        const TDateTime from = dateOf(*options.from);
        const TDateTime to = dateOf(*options.to);
        // Equal dates pass: only a --to before --from is refused.
        if (to < from)
            throw SmenaError(std::string(kDatesReversed));
        return std::pair(from, to);
    }

    std::string months() const {
        // The months are settled before the store is opened, so a month that does not exist is
        // told first, and they bound the days whose changes are read.
        const MonthRows rows = chosenMonths(options, monthOf(invocation.today));
        const auto [first, last] = daysOf(rows);
        const ReadSchedule schedule = chosenSchedule(store(), first, last);
        if (options.json)
            return monthsJson(rows, schedule.shown, schedule.days, json);
        return calendarText(rows, schedule.shown, schedule.days, {colour(), invocation.today});
    }

    bool colour() const {
        // An unset variable is passed as nullptr, which keeps it apart from one set to an empty
        // text.
        return usesColour(options.colour, invocation.outputIsTerminal,
                          invocation.noColor ? invocation.noColor->c_str() : nullptr,
                          invocation.term ? invocation.term->c_str() : nullptr);
    }

    // Every schedule, each that cannot be read failing the run but not the others.
    AllSchedules allSchedules(const CalendarLoader& calendarOf, TDateTime first,
                              TDateTime last) const {
        AllSchedules schedules = readAllSchedules(store(), calendarOf, first, last);
        for (const std::string& warning : schedules.warnings)
            warn(warning);
        // Kept for the exit status: runSmena then returns 1 but still hands over the output made
        // from the other schedules.
        someScheduleFailed = schedules.anyFailed();
        return schedules;
    }

    std::string all() const {
        const TDateTime day = options.date ? dateOf(*options.date) : invocation.today;
        const AllSchedules schedules = allSchedules(noCalendar, day, day);
        return options.json ? allJson(schedules, day, json) : allText(schedules, day);
    }

    std::string chart() const {
        const YearMonth month = chosenChartMonth(options, monthOf(invocation.today));
        const auto [first, last] = daysOf(oneMonth(month));
        const AllSchedules schedules =
            allSchedules(loadingOnce(invocation.calendarOf), first, last);
        if (options.json)
            return chartJson(month, schedules, json);
        // Starts from the default colours; a chart without colour does not call absenceColors at
        // all.
        ChartLook look{colour(), invocation.today, chartColumns(), defaultAbsenceColors()};
        if (look.colour && invocation.absenceColors)
            look.absenceColours = invocation.absenceColors();
        return chartText(month, schedules, look);
    }

    // $COLUMNS, else the terminal's width, else 80.
    std::size_t chartColumns() const {
        // $COLUMNS counts even when the output goes into a pipe; the terminal's own width does
        // not.
        if (const std::optional<std::size_t> columns = columnsOf(invocation.columns))
            return *columns;
        if (invocation.outputIsTerminal && invocation.terminalColumns > 0)
            return invocation.terminalColumns;
        return kDefaultColumns;
    }

public:
    // What went to standard error without failing the run.
    mutable std::string warnings;
    // A schedule of --all or --chart that could not be read: its line tells why.
    mutable bool someScheduleFailed = false;

private:
    // References, not copies: the invocation and the options must outlive the Run, as they do in
    // runSmena.
    const Invocation& invocation;
    const Options& options;
    JsonStyle json;
};

// The outcome has no output, and warnings gathered before the error are not passed on.
Outcome failure(int status, const std::string& message, const LocaleText& locale) {
    return {status, {}, locale.toLocale(std::string(kProgram) + printable(message) + '\n')};
}

} // namespace

Outcome runSmena(const Invocation& invocation) {
    // Stands outside the try because each handler needs it to encode its message.
    const LocaleText locale(invocation.codeset);
    try {
        std::vector<std::string> arguments;
        for (const std::string& argument : invocation.arguments)
            arguments.push_back(locale.fromLocale(argument));
        const Options options = parseOptions(arguments);
        const Run run(invocation, options, locale);
        // Must be finished before the return: a braced list is evaluated from left to right, so
        // calling text() inside it would read someScheduleFailed before the run had set it.
        const std::string output = run.text();
        return {run.someScheduleFailed ? 1 : 0, locale.toLocale(output),
                locale.toLocale(run.warnings)};
    } catch (const UsageError& error) {
        return failure(2, error.what() + std::string(kHelpHint), locale);
    } catch (const SmenaError& error) {
        return failure(1, error.what(), locale);
    } catch (const StoreError& error) {
        return failure(1, error.what(), locale);
    } catch (const std::exception& error) {
        // Handlers are tried in order, so this one stays last: placed higher, it would take the
        // errors derived from std::exception ahead of their own handlers.
        return failure(1, std::string(kUnexpected) + error.what(), locale);
    }
}

Outcome outputFailure(const Invocation& invocation) {
    return failure(1, std::string(kOutputFailed), LocaleText(invocation.codeset));
}
