/*
 * Turns the command line into Options and works out which months or hours they ask for.
 * parseOptions lets getopt_long read the words and passes each code to takeOption, which stores a
 * value, sets the kind of output through show, or hands a code it does not know to refuse.
 * Combinations are checked after the last option, apart from clashing kinds of output, which show
 * refuses at once. The chosen... functions read the month and year words later, so a wrong number
 * surfaces there. The steps share getopt's global variables, so only one parse can run at a time.
 */
#include "options.h"

#include "errors.h"

#include <array>
#include <charconv>
#include <getopt.h>
#include <smenograd/version.h>

namespace {

// Written by hand beside the option tables: an option added to kLongOptions or kShortOptions needs
// its line here too.
constexpr char kHelp[] =
    "Использование: smena [ПАРАМЕТР]... [[МЕСЯЦ] ГОД]\n"
    "Показывает расписание смен из хранилища Сменограда: календарь на три месяца\n"
    "в цветах режимов работы, режим одного дня или список расписаний.\n"
    "\n"
    "  -1                     один месяц\n"
    "  -3                     предыдущий, текущий и следующий месяц (по умолчанию)\n"
    "  -y, --year             весь год\n"
    "  -s, --schedule=РАСП    номер ячейки (1-30), название расписания или его начало\n"
    "                         в любом регистре; по умолчанию выбранное в smenograd\n"
    "                         в последний раз, иначе первое\n"
    "  -l, --list             список расписаний: номера ячеек и названия\n"
    "  -d, --date=ДАТА        только режим работы в этот день: сегодня, завтра,\n"
    "                         вчера, +N или -N дней от сегодня, ДД.ММ.ГГГГ, ДД.ММ\n"
    "                         (в этом году) или ГГГГ-ММ-ДД\n"
    "      --hours            часы за месяц: по режимам дней, отработанные, ночные\n"
    "                         (22:00-06:00), праздничные, норма производственного\n"
    "                         календаря и разница с ней; с -y за год по месяцам\n"
    "      --from=ДАТА --to=ДАТА\n"
    "                         часы с одной даты по другую включительно\n"
    "      --all              режим работы каждого расписания в один день, по строке\n"
    "                         на расписание: сегодня или в день -d ДАТА\n"
    "      --chart            график смен за месяц (МЕСЯЦ ГОД, по умолчанию текущий):\n"
    "                         строка на расписание, столбец на день и строка\n"
    "                         «вместе свободны» - дни, свободные у всех\n"
    "      --json             вывод в формате JSON\n"
    "      --store=ПАПКА      папка хранилища; по умолчанию $XDG_DATA_HOME/smenograd\n"
    "                         (~/.local/share/smenograd), иначе текущая папка, если\n"
    "                         в ней есть rasps.skd\n"
    "      --color[=КОГДА]    раскрашивать: always (всегда, так же без КОГДА), never\n"
    "                         (никогда) или auto (только в терминале и без переменной\n"
    "                         NO_COLOR; по умолчанию)\n"
    "      --help             показать эту справку и выйти\n"
    "      --version          показать версию и выйти\n"
    "\n"
    "МЕСЯЦ - номер от 1 до 12, ГОД - от 1 до 9999; один ГОД без МЕСЯЦА показывает\n"
    "весь год. Без цвета за числом дня стоит буква его режима или заглавная буква\n"
    "отсутствия (отпуска, больничного и других); их называет легенда.\n"
    "\n"
    "Код выхода: 0 - успешно, 1 - ошибка (нет хранилища, файл повреждён или занят,\n"
    "нет такого расписания, неверная дата), 2 - неверные параметры.\n";
constexpr char kProgramTitle[] = "smena (Сменоград) ";

constexpr std::string_view kUnknownOption = "неизвестный параметр";
constexpr std::string_view kUnknownLongOption = "неизвестный или неоднозначный параметр";
constexpr std::string_view kValueNotTaken = "параметр не принимает значения:";
constexpr std::string_view kMissingValue = "параметру нужно значение:";
constexpr std::string_view kBadColourChoice = "--color принимает always, never или auto, а не";
constexpr std::string_view kTooManyWords = "лишнее слово после месяца и года:";
constexpr std::string_view kShownTwice = "--list, --date, --hours, --all, --chart и выбор месяцев "
                                         "(-1, -3, -y, МЕСЯЦ ГОД) нельзя сочетать";
constexpr std::string_view kHoursSpan =
    "--hours считает месяц, год (-y) или даты --from и --to, но не три месяца";
constexpr std::string_view kDatesTogether = "--from и --to нужны вместе";
constexpr std::string_view kScheduleWithList =
    "--list показывает все расписания, --schedule к нему не подходит";
constexpr std::string_view kScheduleWithAll =
    "--all и --chart показывают все расписания, --schedule к ним не подходит";
constexpr std::string_view kChartSpan =
    "--chart показывает один месяц: укажите МЕСЯЦ ГОД или ничего, без -1, -3 и -y";
constexpr std::string_view kYearAloneWithSpan =
    "-1 и -3 нужен месяц: укажите МЕСЯЦ ГОД или только ГОД без -1 и -3";
constexpr std::string_view kBadMonth = "неверный месяц";
constexpr std::string_view kBadYear = "неверный год";
constexpr std::string_view kMonthRange = "нужен номер от 1 до 12";
constexpr std::string_view kYearRange = "нужен год от 1 до 9999";

// The codes start at 256, above any single character, so they cannot collide with the short
// letters in takeOption's switch. offendingOption relies on this too: a code of 256 or more can
// only be a long option.
enum LongOnly {
    kJson = 256,
    kStore,
    kColour,
    kHours,
    kFrom,
    kTo,
    kAll,
    kChart,
    kHelpOption,
    kVersionOption
};

// Fourteen options and the entry of zeros by which getopt_long finds the end; the array's size
// must grow with them. Options that have a short form return its letter, so "--list" and "-l"
// reach the same case, while the others return a LongOnly code.
constexpr std::array<option, 15> kLongOptions = {{
    {"year", no_argument, nullptr, 'y'},
    {"schedule", required_argument, nullptr, 's'},
    {"list", no_argument, nullptr, 'l'},
    {"date", required_argument, nullptr, 'd'},
    {"hours", no_argument, nullptr, kHours},
    {"from", required_argument, nullptr, kFrom},
    {"to", required_argument, nullptr, kTo},
    {"all", no_argument, nullptr, kAll},
    {"chart", no_argument, nullptr, kChart},
    {"json", no_argument, nullptr, kJson},
    {"store", required_argument, nullptr, kStore},
    {"color", optional_argument, nullptr, kColour},
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
}};
// Leading ':' for a missing value to come back as ':', apart from an unknown option.
constexpr char kShortOptions[] = ":13yls:d:";

std::string quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// The value is null for a bare --color, which means always. As the value is optional, getopt takes
// it only after '=': in "--color never" the second word is left over as a month or year word. The
// comparison is exact, so "Always" is refused.
ColourChoice colourChoiceOf(const char* value) {
    const std::string_view choice = value ? value : "always";
    if (choice == "always")
        return ColourChoice::Always;
    if (choice == "never")
        return ColourChoice::Never;
    if (choice == "auto")
        return ColourChoice::Auto;
    throw UsageError(std::string(kBadColourChoice) + ' ' + quoted(choice));
}

// An option that getopt could not take, as the user wrote it. A short one may stand inside a
// group ("-lx"); a long one is its word up to any '='.
struct Offending {
    std::string option;
    bool isLong;
};

// The colon is left out because in kShortOptions it marks options with a value and is no option
// itself. The range is checked before the cast, or a code of 256 and more could be cut down to
// some letter.
bool isShortOption(int character) {
    return character > 0 && character < 256 && character != ':' &&
           std::string_view(kShortOptions).find(static_cast<char>(character)) !=
               std::string_view::npos;
}

// getopt tells little: a missing value (':') of either kind, or ('?') an unknown short option
// (optopt the letter), an unknown or ambiguous long one (optopt 0) or a known long one given a
// value it does not take (optopt its code, which for some is their short letter).
Offending offendingOption(int code, char** argv) {
    // For a long option getopt has already stepped past its word, so the word is at optind - 1. It
    // is used as the name only then, since inside a group of short options optind may not have
    // moved yet.
    const std::string_view word = argv[optind - 1];
    // "--list=x" comes back with optopt 'l', a letter that takes no value as a short option and so
    // can only mean the long one. "--json=x" gives 256, an unknown long option 0, and "-lx" gives
    // 'x', which is not in kShortOptions and is reported as "-x".
    const bool isLong = code == ':' ? word.starts_with("--")
                                    : optopt == 0 || optopt >= 256 || isShortOption(optopt);
    if (!isLong)
        return {std::string("-") + static_cast<char>(optopt), false};
    // Without a '=' find gives npos, and substr then takes the whole word.
    return {std::string(word.substr(0, word.find('='))), true};
}

[[noreturn]] void refuse(int code, char** argv) {
    const Offending offending = offendingOption(code, argv);
    const std::string quotedOption = quoted(offending.option);
    if (code == ':')
        throw UsageError(std::string(kMissingValue) + ' ' + quotedOption);
    // A known long option given a value it does not take: getopt names it in optopt.
    if (offending.isLong && optopt != 0)
        throw UsageError(std::string(kValueNotTaken) + ' ' + quotedOption);
    throw UsageError(std::string(offending.isLong ? kUnknownLongOption : kUnknownOption) + ' ' +
                     quotedOption);
}

bool isInformation(Shown shown) {
    return shown == Shown::Help || shown == Shown::Version;
}

// --all takes the date of --date, in either order.
bool isAllOnADate(Shown current, Shown next) {
    return (current == Shown::All && next == Shown::Date) ||
           (current == Shown::Date && next == Shown::All);
}

// One kind of output a run: a second, different one is a usage error. Help and version end the
// reading of the options (see parseOptions), as in GNU programs.
void show(Options& options, Shown shown) {
    // Must stand before the check for a second kind of output, which would refuse this pair.
    if (isAllOnADate(options.shown, shown)) {
        options.shown = Shown::All;
        return;
    }
    // Months is the state in which no kind has been chosen, since no option asks for it. The same
    // kind twice passes, which lets --hours, --from and --to appear together; help and version
    // replace whatever was chosen before.
    if (!isInformation(shown) && options.shown != Shown::Months && options.shown != shown)
        throw UsageError(std::string(kShownTwice));
    options.shown = shown;
}

void takeOption(Options& options, int code, char** argv) {
    switch (code) {
    // The last of -1, -3 and -y wins: "-1 -y" shows the year.
    case '1':
        options.span = Span::One;
        break;
    case '3':
        options.span = Span::Three;
        break;
    case 'y':
        options.span = Span::Year;
        break;
    case 's':
        options.schedule = optarg;
        break;
    case 'l':
        show(options, Shown::List);
        break;
    case 'd':
        show(options, Shown::Date);
        options.date = optarg;
        break;
    case kHours:
        show(options, Shown::Hours);
        break;
    case kFrom:
        // A date of the span asks for the hours by itself, so --from and --to work without
        // --hours. In the same way "-l --to=ДАТА" is refused as two kinds of output.
        show(options, Shown::Hours);
        options.from = optarg;
        break;
    case kTo:
        show(options, Shown::Hours);
        options.to = optarg;
        break;
    case kAll:
        show(options, Shown::All);
        break;
    case kChart:
        show(options, Shown::Chart);
        break;
    case kJson:
        options.json = true;
        break;
    case kStore:
        options.store = optarg;
        break;
    case kColour:
        options.colour = colourChoiceOf(optarg);
        break;
    case kHelpOption:
        show(options, Shown::Help);
        break;
    case kVersionOption:
        show(options, Shown::Version);
        break;
    // Here come ':' for a missing value and '?' for an option getopt could not take; refuse always
    // throws.
    default:
        refuse(code, argv);
    }
}

// --hours takes a month or a year as the calendar does, or its own dates instead.
void checkHours(const Options& options, bool monthsAsked) {
    // After this check both dates are there or neither is, so the next one needs to look only at
    // from.
    if (options.from.has_value() != options.to.has_value())
        throw UsageError(std::string(kDatesTogether));
    if (options.from && monthsAsked)
        throw UsageError(std::string(kShownTwice));
    // -1 and -y are fine, and without any of them chosenHours decides between a month and a year.
    if (options.span == Span::Three)
        throw UsageError(std::string(kHoursSpan));
}

// --chart takes one month, named by both words or by none.
void checkChart(const Options& options) {
    // A single word would be a year, which a chart of one month cannot show. More than two words
    // are left for checkCombination to refuse.
    if (options.span != Span::Unset || options.monthAndYear.size() == 1)
        throw UsageError(std::string(kChartSpan));
}

bool showsEverySchedule(Shown shown) {
    return shown == Shown::All || shown == Shown::Chart;
}

void checkCombination(const Options& options) {
    // Months count as asked for by an option or by a word. Hours and the chart have rules of their
    // own for them, the calendar takes them freely, and the other kinds of output take none.
    const bool monthsAsked = options.span != Span::Unset || !options.monthAndYear.empty();
    if (options.shown == Shown::Hours)
        checkHours(options, monthsAsked);
    else if (options.shown == Shown::Chart)
        checkChart(options);
    else if (options.shown != Shown::Months && monthsAsked)
        throw UsageError(std::string(kShownTwice));
    if (options.shown == Shown::List && options.schedule)
        throw UsageError(std::string(kScheduleWithList));
    if (showsEverySchedule(options.shown) && options.schedule)
        throw UsageError(std::string(kScheduleWithAll));
    // Checked last, so a list given stray words is told of the forbidden combination first. "5
    // 2024 7" names the 7.
    if (options.monthAndYear.size() > 2)
        throw UsageError(std::string(kTooManyWords) + ' ' + quoted(options.monthAndYear[2]));
}

// Reads a whole word as a decimal number from first to last. A wrong number is a SmenaError,
// unlike the UsageError for options that do not fit together.
int numberIn(const std::string& word, int first, int last, std::string_view what,
             std::string_view range) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character that is no digit, so the end must be the word's end:
    // "12x" is refused, and so is "+5", as a plus is not read. A number too large for int comes
    // back as an error, "-1" fails the range, and "05" is 5.
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < first ||
        value > last)
        throw SmenaError(std::string(what) + ' ' + quoted(word) + ": " + std::string(range));
    return value;
}

int yearOf(const std::string& word) {
    return numberIn(word, kEarliestYear, kLatestYear, kBadYear, kYearRange);
}

int monthOf(const std::string& word) {
    return numberIn(word, 1, 12, kBadMonth, kMonthRange);
}

} // namespace

Options parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    // getopt_long wants writable char pointers and may reorder them, so it gets copies. argv
    // points into words, which must stay unchanged while argv or optarg is in use.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{const_cast<char*>("smena")};
    for (std::string& word : words)
        argv.push_back(word.data());
    // The array ends with a null pointer as in main, and the count passed on leaves it out, hence
    // argv.size() - 1.
    argv.push_back(nullptr);
    optind = 0; // a fresh scan, also when called more than once
    // Keeps getopt from printing messages of its own; refuse puts the error into an exception.
    opterr = 0;
    int code = 0;
    // The kind of output is tested before getopt is called again, so nothing after --help is read:
    // "--help --nonsense" shows the help, while "--nonsense --help" is an error.
    while (!isInformation(options.shown) &&
           (code = getopt_long(static_cast<int>(argv.size() - 1), argv.data(), kShortOptions,
                               kLongOptions.data(), nullptr)) != -1)
        takeOption(options, code, argv.data());
    // Returns before the month words and the checks, so help and version cannot fail over what
    // else was given.
    if (isInformation(options.shown))
        return options;
    // GNU getopt moves the words that are no options behind the others, so they start at optind in
    // their own order: "5 -1 2024" leaves "5" and "2024".
    for (int k = optind; k < static_cast<int>(argv.size() - 1); ++k)
        options.monthAndYear.emplace_back(argv[static_cast<std::size_t>(k)]);
    checkCombination(options);
    return options;
}

// Expects options that passed checkCombination, with at most two words. A lone word is the year
// and shows all of it, which is why -1 and -3 cannot go with it.
MonthRows chosenMonths(const Options& options, YearMonth current) {
    const std::vector<std::string>& words = options.monthAndYear;
    if (words.size() == 1 && (options.span == Span::One || options.span == Span::Three))
        throw UsageError(std::string(kYearAloneWithSpan));
    // The year is the last word whether there are one or two: in "5 2024" back() is "2024" and
    // front() is "5".
    const int year = words.empty() ? current.year : yearOf(words.back());
    if (options.span == Span::Year || words.size() == 1)
        return wholeYear(year);
    const YearMonth month = words.size() == 2 ? YearMonth{year, monthOf(words.front())} : current;
    return options.span == Span::One ? oneMonth(month) : threeMonths(month);
}

HoursChoice chosenHours(const Options& options, YearMonth current) {
    // With dates of its own the span does not come from the month, and current only fills the
    // field.
    if (options.from)
        return {HoursSpan::Dates, current};
    // One month where the calendar would show three; a year alone stays a year.
    Options monthOrYear = options;
    if (monthOrYear.span == Span::Unset && options.monthAndYear.size() != 1)
        monthOrYear.span = Span::One;
    // Reuses the calendar's rules, and the first month shown stands for the span: "--hours 5 2024"
    // gives Month with May 2024, "--hours 2024" gives Year with January 2024.
    const MonthRows months = chosenMonths(monthOrYear, current);
    const YearMonth first = months.rows.front().front();
    return {months.wholeYear ? HoursSpan::Year : HoursSpan::Month, first};
}

YearMonth chosenChartMonth(const Options& options, YearMonth current) {
    const std::vector<std::string>& words = options.monthAndYear;
    // checkChart has refused a single word and checkCombination more than two, so any other count
    // here means no words at all.
    if (words.size() != 2)
        return current;
    return {yearOf(words.back()), monthOf(words.front())};
}

std::string helpText() {
    return kHelp;
}

std::string versionText() {
    return std::string(kProgramTitle) + kSmenogradVersion + '\n';
}
