// Any bytes either read as day changes (modes and absences) within the format's limits or fail
// with a message that names the file; the format has one spelling for each line end, so what was
// read writes back as the same bytes, and the file with its line ends the other way reads as the
// same changes and writes back as itself. A reader of some days refuses the same bytes with the
// same message and keeps the same changes of those days.
#include "store/changes_file.h"
#include "store/dates.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkLimits(const DayChanges& changes, std::uint16_t modecount) {
    check(changes.size() <= kMaxDayChanges);
    const auto all = changes.all();
    check(std::adjacent_find(all.begin(), all.end(), [](const DayChange& a, const DayChange& b) {
              return a.date >= b.date;
          }) == all.end());
    for (const DayChange& change : all) {
        check(isValidStoredDate(change.date));
        check(change.mode <= modecount);
        check(!change.absence || change.mode == kNoMode);
    }
}

// A sound file's lines ended the other way: it has a "\r" only before each "\n".
std::vector<std::uint8_t> withOtherLineEnds(std::span<const std::uint8_t> file, LineEnds form) {
    std::vector<std::uint8_t> other;
    for (const std::uint8_t byte : file) {
        if (form == LineEnds::CrLf && byte == '\r')
            continue;
        if (form == LineEnds::Lf && byte == '\n')
            other.push_back('\r');
        other.push_back(byte);
    }
    return other;
}

void checkWritesBack(const DayChanges& changes, std::span<const std::uint8_t> file) {
    const std::vector<std::uint8_t> written = writeChangesFile(changes);
    check(std::equal(written.begin(), written.end(), file.begin(), file.end()));
}

// Some months that the corpus's files have changes in.
const TDateTime kFirstKept = EncodeDate(2026, 12, 1);
const TDateTime kLastKept = EncodeDate(2027, 2, 28);

// refusal: the whole reader's message, "" when it read the changes.
void checkKeptDays(std::span<const std::uint8_t> file, std::uint16_t modecount,
                   const std::string& refusal, const DayChanges& all) {
    try {
        const DayChanges kept =
            readChangesFileBetween(file, "rasp1.chg", modecount, kFirstKept, kLastKept);
        const std::span<const DayChange> expected = all.between(kFirstKept, kLastKept);
        check(refusal.empty() && kept.lineEnds() == all.lineEnds() &&
              std::equal(kept.all().begin(), kept.all().end(), expected.begin(), expected.end()));
    } catch (const DamagedChangesError& error) {
        check(error.what() == refusal);
    }
}

} // namespace

// The first byte chooses the schedule's number of modes, 1 to 7; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto modecount = static_cast<std::uint16_t>(data[0] % kMaxModes + 1);
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    DayChanges changes;
    try {
        changes = readChangesFile(file, "rasp1.chg", modecount);
    } catch (const DamagedChangesError& error) {
        check(
            std::string_view(error.what()).starts_with("Файл изменений \"rasp1.chg\" повреждён: "));
        checkKeptDays(file, modecount, error.what(), {});
        return 0;
    }
    checkKeptDays(file, modecount, "", changes);
    checkLimits(changes, modecount);
    checkWritesBack(changes, file);
    const std::vector<std::uint8_t> other = withOtherLineEnds(file, changes.lineEnds());
    const DayChanges otherChanges = readChangesFile(other, "rasp1.chg", modecount);
    check(otherChanges == changes && otherChanges.lineEnds() != changes.lineEnds());
    checkWritesBack(otherChanges, other);
    return 0;
}
