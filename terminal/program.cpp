#include "program.h"

#include "date_words.h"
#include "errors.h"
#include "hours_table.h"
#include "json_output.h"
#include "locale_text.h"
#include "options.h"
#include "terminal_text.h"

#include <store/store_error.h>

namespace {

constexpr std::string_view kProgram = "smena: ";
constexpr std::string_view kHelpHint = ". Подробнее: smena --help";
constexpr std::string_view kUnexpected = "непредвиденная ошибка: ";
constexpr std::string_view kDatesReversed = "дата --to раньше даты --from";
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
        const std::string slot = std::to_string(entry.slot);
        text +=
            std::string(slot.size() < 2 ? 1 : 0, ' ') + slot + "  " + printable(entry.name) + '\n';
    }
    return text;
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
        case Shown::Months:
            break;
        }
        return months();
    }

private:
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
        if (schedule.days.changes.hasAbsences() && invocation.absenceColours)
            schedule.shown.absenceColours = invocation.absenceColours();
    }

    // As in the viewer, a saved selection that cannot be read is told and the first schedule
    // shown: the schedule matters more.
    int savedSelection() const {
        try {
            return invocation.savedSelection();
        } catch (const StoreError& error) {
            warn(error.what());
            return 0;
        }
    }

    void warn(const std::string& warning) const {
        if (!warning.empty())
            warnings += std::string(kProgram) + printable(warning) + '\n';
    }

    std::string list() const {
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
        const TDateTime day = dateOf(*options.date);
        const ReadSchedule schedule = chosenSchedule(store(), day, day);
        const DayMode mode = schedule.days.on(day);
        if (options.json)
            return dateJson(day, schedule.shown, mode, json);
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
        ReadSchedule schedule = readSchedule(opened, entry, invocation.calendarOf);
        shown(schedule);
        const ScheduleHours hours = opened.readHours(entry, schedule.days.schedule);
        // The months' calendar, unless a damaged file kept it from them: then it is told here.
        std::optional<ProductionCalendar> loaded;
        const ProductionCalendar& calendar =
            schedule.days.calendar
                ? *schedule.days.calendar
                : loaded.emplace(invocation.calendarOf(hours.country, opened.directory()));
        const HoursSource source{schedule.days, hours, calendar};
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
        const TDateTime from = dateOf(*options.from);
        const TDateTime to = dateOf(*options.to);
        if (to < from)
            throw SmenaError(std::string(kDatesReversed));
        return std::pair(from, to);
    }

    std::string months() const {
        const MonthRows rows = chosenMonths(options, monthOf(invocation.today));
        const auto [first, last] = daysOf(rows);
        const ReadSchedule schedule = chosenSchedule(store(), first, last);
        if (options.json)
            return monthsJson(rows, schedule.shown, schedule.days, json);
        const bool colour = usesColour(options.colour, invocation.outputIsTerminal,
                                       invocation.noColor ? invocation.noColor->c_str() : nullptr,
                                       invocation.term ? invocation.term->c_str() : nullptr);
        return calendarText(rows, schedule.shown, schedule.days, {colour, invocation.today});
    }

public:
    // What went to standard error without failing the run.
    mutable std::string warnings;

private:
    const Invocation& invocation;
    const Options& options;
    JsonStyle json;
};

Outcome failure(int status, const std::string& message, const LocaleText& locale) {
    return {status, {}, locale.toLocale(std::string(kProgram) + printable(message) + '\n')};
}

} // namespace

Outcome runSmena(const Invocation& invocation) {
    const LocaleText locale(invocation.codeset);
    try {
        std::vector<std::string> arguments;
        for (const std::string& argument : invocation.arguments)
            arguments.push_back(locale.fromLocale(argument));
        const Options options = parseOptions(arguments);
        const Run run(invocation, options, locale);
        const std::string output = run.text();
        return {0, locale.toLocale(output), locale.toLocale(run.warnings)};
    } catch (const UsageError& error) {
        return failure(2, error.what() + std::string(kHelpHint), locale);
    } catch (const SmenaError& error) {
        return failure(1, error.what(), locale);
    } catch (const StoreError& error) {
        return failure(1, error.what(), locale);
    } catch (const std::exception& error) {
        return failure(1, std::string(kUnexpected) + error.what(), locale);
    }
}

Outcome outputFailure(const Invocation& invocation) {
    return failure(1, std::string(kOutputFailed), LocaleText(invocation.codeset));
}
