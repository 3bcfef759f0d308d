/*
 * Draws one month of the stored schedules as a grid, a row a schedule and a column a day, or
 * writes the same data as JSON. chartOf gathers the rows, the header days and the days free for
 * all into a Chart that both outputs share. ChartWriter splits the grid to fit the terminal's
 * width, noting which marks it has drawn, and then writes a legend of just those marks. A Chart
 * points into the AllSchedules it was made from, which must outlive it.
 */
#include "chart.h"

#include "colour_output.h"
#include "date_words.h"
#include "day_marks.h"
#include "terminal_text.h"

#include <algorithm>
#include <store/free_days.h>
#include <store/mode_letters.h>
#include <store/texts.h>

namespace {

constexpr std::string_view kFreeMark = "+";
constexpr std::string_view kCutMark = "…";
constexpr std::string_view kNamesGap = ", ";
// A day takes two columns and the column of its mark.
constexpr std::size_t kPitch = 3;

// One day's column heading, the same for the rows below it.
struct HeaderDay {
    TDateTime date = 0;
    int day = 1;
    int column = 0; // 0 = Monday
    bool holiday = false;
};

// One schedule's line. The schedule pointer is set by rowOf even for a failed read; month and
// letters are filled for a read one, so month is what must be checked before schedule->read is
// used.
struct ChartRow {
    const StoredSchedule* schedule = nullptr;
    std::optional<MonthModel> month; // none for a schedule that cannot be read
    // In the order of the schedule's modes: mode 1 has letters[0].
    std::vector<std::string> letters;
};

// The month of every schedule, read once for the text and the JSON alike.
struct Chart {
    YearMonth month{};
    std::vector<HeaderDay> days;
    std::vector<ChartRow> rows;
    // One flag a day, in step with days.
    std::vector<bool> freeTogether; // a day free for all is not known while one cannot be read
};

// The letters are worked out from all the names of the schedule together, so one mode's letter
// can't be asked for alone.
std::vector<std::string> lettersOf(const ShownSchedule& shown) {
    std::vector<std::string> names;
    for (const ShownMode& mode : shown.modes)
        names.push_back(mode.name);
    return modeLetters(names);
}

ChartRow rowOf(const StoredSchedule& schedule, YearMonth month) {
    if (!schedule.read)
        return {&schedule, std::nullopt, {}};
    return {&schedule, schedule.read->days.month(month), lettersOf(schedule.read->shown)};
}

// Any read month will do for the holidays in the heading, so the first is taken. The pointer leads
// into rows, which must not grow while it is in use.
const MonthModel* firstReadMonth(const std::vector<ChartRow>& rows) {
    for (const ChartRow& row : rows)
        if (row.month)
            return &*row.month;
    return nullptr;
}

std::vector<HeaderDay> headerDays(YearMonth month, const MonthModel* calendarMonth) {
    const TDateTime first = EncodeDate(month.year, month.month, 1);
    const int length =
        MonthDays(static_cast<std::uint16_t>(month.month), static_cast<std::uint16_t>(month.year));
    std::vector<HeaderDay> days;
    for (int k = 0; k < length; ++k) {
        const TDateTime date = first + k;
        // Without a single read schedule there is no calendar to ask, and the heading shows no
        // holidays.
        const bool holiday =
            calendarMonth &&
            calendarMonth->days[static_cast<std::size_t>(k)].calendar.kind == DayKind::Holiday;
        // DayOfWeek counts from Sunday = 1, while column counts from Monday = 0: Monday 2 gives 7
        // % 7 = 0, Sunday 1 gives 6.
        days.push_back({date, k + 1, (DayOfWeek(date) + 5) % 7, holiday});
    }
    return days;
}

std::vector<bool> freeDaysOf(const std::vector<ChartRow>& rows, std::size_t dayCount) {
    std::vector<ScheduleMonth> months;
    // No schedules means no shared free days, rather than a month in which all are free.
    if (rows.empty())
        return std::vector<bool>(dayCount, false);
    for (const ChartRow& row : rows) {
        // One unread schedule clears the whole month, since its people might be working on any of
        // the days.
        if (!row.month)
            return std::vector<bool>(dayCount, false);
        // The months are handed over as pointers into rows and the schedules, so nothing is
        // copied; they need to last until freeTogether returns.
        months.push_back({&row.schedule->read->days.schedule, &row.schedule->hours, &*row.month});
    }
    return freeTogether(months);
}

Chart chartOf(YearMonth month, const AllSchedules& all) {
    Chart chart{month, {}, {}, {}};
    for (const StoredSchedule& schedule : all.schedules)
        chart.rows.push_back(rowOf(schedule, month));
    // The rows come first: the heading takes its holidays from them, and the free days need both
    // the rows and the length of the month.
    chart.days = headerDays(month, firstReadMonth(chart.rows));
    chart.freeTogether = freeDaysOf(chart.rows, chart.days.size());
    return chart;
}

std::string twoDigits(int number) {
    std::string text = std::to_string(number);
    // 7 becomes " 7", so that one-digit days keep the two columns.
    if (text.size() < 2)
        text.insert(text.begin(), ' ');
    return text;
}

// The text in the given columns, cut with "…" when it is wider.
std::string fitted(std::string_view text, std::size_t width) {
    // Strictly less, so that at least one space parts the label from the first day. In 10 columns
    // a text of 9 fits; one of 10 is cut to 8 characters and "…", then padded to 10.
    if (columnsOf(text) < width)
        return paddedTo(text, width);
    std::string cut;
    const std::vector<Character> characters = charactersOf(text);
    // Whole characters are taken, not bytes, so a Cyrillic letter is not split in the middle of
    // its UTF-8.
    for (std::size_t k = 0; k + 2 < width && k < characters.size(); ++k)
        cut += characters[k].bytes;
    return paddedTo(cut + std::string(kCutMark), width);
}

// What stands for the day: its mode's letter, its absence's, or that of no mode.
std::string letterOf(const ChartRow& row, DayMode day) {
    // The absence is asked first, as in backgroundOf, so that letter and colour speak of the same
    // thing.
    if (day.absence)
        return std::string(kindOf(*day.absence).letter);
    if (!row.schedule->read->shown.modeOf(day))
        return std::string(kNoModeLetter);
    // Modes are numbered from 1. The modeOf check above has to come first, as a day without a mode
    // has no place in letters.
    return row.letters[static_cast<std::size_t>(day.mode - 1)];
}

// The colour the day stands on: its absence's or its mode's; none without a mode.
std::optional<TColor> backgroundOf(const ChartRow& row, DayMode day,
                                   const AbsenceColors& absenceColours) {
    if (day.absence)
        return absenceColours[indexOf(*day.absence)];
    if (const ShownMode* mode = row.schedule->read->shown.modeOf(day))
        return mode->colour;
    return std::nullopt;
}

// Writes one chart into text. The drawing itself sets labelWidth and the flags that the legend
// reads, so an object serves for a single call of write. The chart and the look are held by
// reference and must outlive it.
class ChartWriter {
public:
    ChartWriter(const Chart& chart, const ChartLook& look) : chart(chart), look(look) {}

    std::string write() {
        const std::size_t dayCount = chart.days.size();
        // The label width must be known before the parts are counted, since each part repeats the
        // labels. Half a month is rounded up: 31 days give 16.
        labelWidth = labelColumns((dayCount + 1) / 2);
        const std::size_t parts = partsFitting(dayCount);
        for (std::size_t part = 0; part < parts; ++part) {
            if (part > 0)
                addLine({});
            writeBlock(partStart(part, parts, dayCount), partStart(part + 1, parts, dayCount));
        }
        // The legend comes last because the cells drawn above decide which marks it explains.
        writeLegend();
        return text;
    }

private:
    std::string title() const {
        return std::string(kMonthNames[static_cast<std::size_t>(chart.month.month - 1)]) + ' ' +
               std::to_string(chart.month.year);
    }

    // The widest label and a space, within what leaves room for half the month's days.
    std::size_t labelColumns(std::size_t halfDays) const {
        // The labels are measured as they will be printed, the month's title and the free days'
        // row among them.
        std::size_t widest = std::max(columnsOf(kFreeTogetherRowName), columnsOf(title()));
        for (const ChartRow& row : chart.rows)
            widest = std::max(widest, columnsOf(printable(row.schedule->entry.name)));
        // The name of the free days' row and a space are always given, even on a terminal too
        // narrow for them and the days.
        const std::size_t shortest = columnsOf(kFreeTogetherRowName) + 1;
        // The sizes are unsigned, so the comparison keeps the difference from wrapping round. With
        // 80 columns and 16 days, 80 - 48 leaves 32 for the labels.
        const std::size_t room =
            look.width > halfDays * kPitch ? look.width - halfDays * kPitch : 0;
        return std::min(widest + 1, std::max(shortest, room));
    }

    // Two halves where the whole month is too wide, more parts where even a half is.
    std::size_t partsFitting(std::size_t dayCount) const {
        std::size_t parts = 1;
        // The longest part, the days divided by parts and rounded up, has to fit beside the
        // labels. With labels of 20 and 80 columns, 31 days need 20 + 93 = 113, and two parts need
        // 20 + 48 = 68. It stops at a day a part, even if that is still too wide.
        while (parts < dayCount &&
               labelWidth + (dayCount + parts - 1) / parts * kPitch > look.width)
            ++parts;
        return parts;
    }

    // The earlier parts take the odd days.
    static std::size_t partStart(std::size_t part, std::size_t parts, std::size_t dayCount) {
        // Rounding up puts the longer parts first: 31 days in two parts start at 0 and 16, and
        // part 2 gives 31, the end of the last. One part's end is the next one's start, so no day
        // is lost or doubled.
        return (dayCount * part + parts - 1) / parts;
    }

    void addLine(const std::string& line) { text += withoutTrailingSpaces(line) + '\n'; }

    // Writes the days from first up to but not including last, with title, weekdays, schedules and
    // the free row, so that each part can be read without the others.
    void writeBlock(std::size_t first, std::size_t last) {
        std::string numbers = fitted(title(), labelWidth);
        std::string weekdays(labelWidth, ' ');
        for (std::size_t d = first; d < last; ++d) {
            numbers += numberCell(chart.days[d]);
            weekdays +=
                std::string(kWeekdayNames[static_cast<std::size_t>(chart.days[d].column)]) + ' ';
        }
        addLine(numbers);
        addLine(weekdays);
        for (const ChartRow& row : chart.rows)
            addLine(rowLine(row, first, last));
        std::string free = fitted(kFreeTogetherRowName, labelWidth);
        // The mark stands in the middle of the day's three columns, under the second digit of the
        // number.
        for (std::size_t d = first; d < last; ++d)
            free += chart.freeTogether[d] ? ' ' + std::string(kFreeMark) + ' ' : "   ";
        addLine(free);
    }

    std::string numberCell(const HeaderDay& day) {
        // Noted for the legend, which explains the holiday mark if some day had it.
        anyHoliday = anyHoliday || day.holiday;
        const std::string number = twoDigits(day.day);
        // In colour a holiday is underlined and the mark's column stays blank; without colour the
        // mark itself takes that column. Today is picked out in colour alone.
        if (look.colour)
            return inPlainColours(number,
                                  {.today = day.date == look.today, .underlined = day.holiday}) +
                   ' ';
        return number + std::string(day.holiday ? kHolidayMark : " ");
    }

    std::string rowLine(const ChartRow& row, std::size_t first, std::size_t last) {
        std::string line = fitted(printable(row.schedule->entry.name), labelWidth);
        // The reason takes the place of the days and isn't cut to the terminal's width. It returns
        // before month is touched, which is empty here.
        if (!row.month)
            return line + printable(row.schedule->failure);
        for (std::size_t d = first; d < last; ++d)
            line += dayCell(row, row.month->days[d]);
        return line;
    }

    std::string dayCell(const ChartRow& row, const CalendarDay& day) {
        // What the cell shows is noted along with drawing it, so the legend can't explain a mark
        // that isn't in the grid or miss one that is.
        anyChanged = anyChanged || day.mode.changed;
        // An absence is drawn instead of "no mode", so a day with both does not call for the
        // legend entry of the latter.
        if (day.mode.absence)
            absencesShown[indexOf(*day.mode.absence)] = true;
        else if (!row.schedule->read->shown.modeOf(day.mode))
            anyWithoutMode = true;
        return sample(letterOf(row, day.mode), backgroundOf(row, day.mode, look.absenceColours)) +
               std::string(day.mode.changed ? kChangedMark : " ");
    }

    // A day's two columns, as the legend shows them too: the letter after a space, on the colour
    // in colour.
    std::string sample(const std::string& letter, std::optional<TColor> background) const {
        // The space makes up the day's two columns, so that the letters line up whether or not
        // there is a colour beneath them.
        if (!look.colour || !background)
            return ' ' + letter;
        return onModeColour(' ' + letter, *background, {});
    }

    // Schedules of the same modes share a legend, as the rotas of one brigade do.
    void writeLegend() {
        std::vector<std::pair<const ChartRow*, std::string>> groups; // the first row, the names
        for (const ChartRow& row : chart.rows) {
            // A schedule that could not be read has no modes to explain.
            if (!row.month)
                continue;
            // A row is compared with the first of each group. If A and C have the same modes and B
            // others, the legend heads are "A, C" and "B".
            const auto same = std::find_if(groups.begin(), groups.end(), [&row](const auto& group) {
                return sameModes(*group.first, row);
            });
            const std::string name = printable(row.schedule->entry.name);
            if (same == groups.end())
                groups.emplace_back(&row, name);
            else
                same->second += std::string(kNamesGap) + name;
        }
        addLine({});
        for (const auto& [row, names] : groups) {
            addLine(names + ':');
            flowItems(modeItems(*row));
        }
        // The marks mean the same in the whole grid, so they follow once, after the groups.
        flowItems(markItems());
    }

    // Names, colours and their order must all agree. The letters come from the names alone, so the
    // first row's letters hold for the whole group. Both rows must have been read.
    static bool sameModes(const ChartRow& a, const ChartRow& b) {
        const std::vector<ShownMode>& first = a.schedule->read->shown.modes;
        const std::vector<ShownMode>& second = b.schedule->read->shown.modes;
        return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                          [](const ShownMode& x, const ShownMode& y) {
                              return x.name == y.name && x.colour == y.colour;
                          });
    }

    using Item = LegendItem;

    std::vector<Item> modeItems(const ChartRow& row) const {
        std::vector<Item> items;
        const std::vector<ShownMode>& modes = row.schedule->read->shown.modes;
        for (std::size_t mode = 0; mode < modes.size(); ++mode)
            items.emplace_back(legendSample(sample(row.letters[mode], modes[mode].colour)),
                               printable(modes[mode].name));
        return items;
    }

    // Gathers the marks noted by numberCell and dayCell, so it gives a full list just after the
    // blocks have been written. The absences keep the order of kAbsenceKinds, whatever the order
    // of the days.
    std::vector<Item> markItems() const {
        std::vector<Item> items;
        for (const AbsenceKind& kind : kAbsenceKinds)
            if (absencesShown[indexOf(kind.absence)])
                items.emplace_back(legendSample(sample(std::string(kind.letter),
                                                       look.absenceColours[indexOf(kind.absence)])),
                                   std::string(kind.name));
        if (anyWithoutMode)
            items.emplace_back(markSample(kNoModeLetter), std::string(kNoModeName));
        if (anyChanged)
            items.emplace_back(markSample(kChangedMark), std::string(kChangedDayName));
        // In colour the sample is two underlined blanks, as the grid shows a holiday by its
        // underline and not by a mark.
        if (anyHoliday)
            items.emplace_back(look.colour ? underlined("  ") : std::string(kHolidayMark),
                               std::string(kHolidayLegendName));
        return items;
    }

    // Without colour a sample is its letter alone.
    std::string legendSample(const std::string& sample) const {
        // The first character is the space that sample puts there when colour is off.
        return look.colour ? sample : sample.substr(1);
    }
    std::string markSample(std::string_view mark) const {
        return look.colour ? ' ' + std::string(mark) : std::string(mark);
    }

    void flowItems(const std::vector<Item>& items) {
        // The sample's width is passed on its own: two columns in colour, one without, in step
        // with legendSample and markSample.
        for (const std::string& line : legendLines(items, look.colour ? 2 : 1, look.width))
            addLine(line);
    }

    const Chart& chart;
    const ChartLook& look;
    // Zero until write sets it; the blocks rely on it.
    std::size_t labelWidth = 0;
    std::string text;
    // These four are set while the days are drawn and read by markItems.
    std::array<bool, kAbsenceCount> absencesShown{};
    bool anyWithoutMode = false;
    bool anyChanged = false;
    bool anyHoliday = false;
};

std::string headerDayJson(const HeaderDay& day, bool free) {
    // The weekday is counted from Monday = 1 here, one more than the column.
    return "    {\"date\": \"" + isoDate(day.date) +
           "\", \"weekday\": " + std::to_string(day.column + 1) +
           ", \"holiday\": " + boolean(day.holiday) + ", \"free_together\": " + boolean(free) + "}";
}

std::string rowDayJson(const ChartRow& row, const CalendarDay& day, JsonStyle style) {
    // An absence does not blank the mode by itself: mode comes from modeOf, absence stands in its
    // own field, and letter is the one the grid shows, the absence's if there is one.
    const bool hasMode = row.schedule->read->shown.modeOf(day.mode) != nullptr;
    const std::string absence =
        day.mode.absence ? '"' + std::string(kindOf(*day.mode.absence).code) + '"' : "null";
    return "        {\"date\": \"" + isoDate(day.date) +
           "\", \"mode\": " + (hasMode ? std::to_string(day.mode.mode) : "null") +
           ", \"letter\": " + jsonString(letterOf(row, day.mode), style) +
           ", \"changed\": " + boolean(day.mode.changed) + ", \"absence\": " + absence + "}";
}

std::string rowJson(const ChartRow& row, JsonStyle style) {
    const StoredSchedule& schedule = *row.schedule;
    std::string json = "    {\"slot\": " + std::to_string(schedule.entry.slot) +
                       ", \"schedule\": " + jsonString(schedule.entry.name, style);
    // As in the text, a failed schedule keeps its place in the list, with an error instead of
    // modes and days.
    if (!row.month)
        return json + ", \"error\": " + jsonString(schedule.failure, style) + "}";
    json += ", \"modes\": [";
    const std::vector<ShownMode>& modes = schedule.read->shown.modes;
    // The number written is k + 1, the same numbering as "mode" in the days, so a reader can match
    // the two.
    for (std::size_t k = 0; k < modes.size(); ++k)
        json += (k > 0 ? ", " : "") + modeJson(static_cast<int>(k + 1), modes[k], style);
    json += "], \"days\": [\n";
    for (const CalendarDay& day : row.month->days)
        json += rowDayJson(row, day, style) + (&day != &row.month->days.back() ? ",\n" : "\n");
    return json + "    ]}";
}

} // namespace

std::string chartText(YearMonth month, const AllSchedules& all, const ChartLook& look) {
    // The temporary Chart lives until the end of this statement, long enough for write, which
    // returns its own string.
    return ChartWriter(chartOf(month, all), look).write();
}

std::string chartJson(YearMonth month, const AllSchedules& all, JsonStyle style) {
    const Chart chart = chartOf(month, all);
    std::vector<std::string> days;
    // days and freeTogether have the same length, so one index serves both.
    for (std::size_t d = 0; d < chart.days.size(); ++d)
        days.push_back(headerDayJson(chart.days[d], chart.freeTogether[d]));
    std::vector<std::string> rows;
    for (const ChartRow& row : chart.rows)
        rows.push_back(rowJson(row, style));
    return "{\n  \"year\": " + std::to_string(month.year) +
           ", \"month\": " + std::to_string(month.month) + ",\n  \"days\": " + itemLines(days) +
           ",\n  \"schedules\": " + itemLines(rows) + "\n}\n";
}
