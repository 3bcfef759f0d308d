// Makes a store of schedules through the store's own API, for measuring smena and for showing it:
//   make_store FOLDER [COUNT [CHANGES]]   (COUNT from 1 to 30, default 30; CHANGES from 2 to
//                                          20,000, default 2)
// Schedule 1 is a common four-day rota (day, night, the day to sleep after it, a day off) with two
// days swapped in January 2027, so that smena reads a changes file, and with CHANGES above 2 as
// many days before them each given the next mode, up to the largest changes file; the others step
// through cycle lengths of 1 to 16 days and 1 to 7 modes.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <store/colors.h>
#include <store/schedule_store.h>
#include <store/store_error.h>
#include <string>

namespace {

const std::array<rezhrec, 7> kModes = {
    makeMode("в день", makeColor(250, 200, 40)),    makeMode("в ночь", makeColor(30, 60, 230)),
    makeMode("отсыпной", makeColor(150, 200, 250)), makeMode("выходной", makeColor(60, 170, 80)),
    makeMode("отпуск", makeColor(240, 130, 30)),    makeMode("дежурство", makeColor(200, 40, 40)),
    makeMode("учёба", makeColor(150, 70, 180)),
};

rasprec rota() {
    rasprec record;
    record.startdate = EncodeDate(2027, 1, 1);
    record.cyclelen = 4;
    record.cycle = {1, 2, 3, 4};
    std::copy_n(kModes.begin(), 4, record.modes.begin());
    record.modecount = 4;
    return record;
}

rasprec stepped(int number) {
    rasprec record;
    record.startdate = EncodeDate(2020 + number % 10, 1 + number % 12, 1 + number % 28);
    record.cyclelen = static_cast<std::uint16_t>((number - 1) % 16 + 1);
    record.modecount = static_cast<std::uint16_t>((number - 1) % 7 + 1);
    std::copy_n(kModes.begin(), record.modecount, record.modes.begin());
    for (std::size_t day = 0; day < record.cyclelen; ++day)
        record.cycle[day] = static_cast<std::uint16_t>(day % record.modecount + 1);
    return record;
}

// A day off worked and the next day's shift taken off in its place, after the other changes.
DayChanges rotaChanges(std::size_t count) {
    DayChanges changes;
    const TDateTime swapped = EncodeDate(2027, 1, 20);
    for (std::size_t before = count - 2; before > 0; --before)
        changes.append(swapped - static_cast<double>(before),
                       static_cast<std::uint16_t>(before % 4 + 1));
    changes.append(swapped, 1);
    changes.append(swapped + 1, 4);
    return changes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s FOLDER [COUNT [CHANGES]]\n", argv[0]);
        return 2;
    }
    const int count = argc >= 3 ? std::atoi(argv[2]) : 30;
    if (count < 1 || count > 30) {
        std::fprintf(stderr, "COUNT must be 1 to 30\n");
        return 2;
    }
    const long changeCount = argc == 4 ? std::atol(argv[3]) : 2;
    if (changeCount < 2 || changeCount > static_cast<long>(kMaxDayChanges)) {
        std::fprintf(stderr, "CHANGES must be 2 to %zu\n", kMaxDayChanges);
        return 2;
    }
    try {
        const ScheduleStore store(argv[1]);
        const ShowMessage quiet = [](const std::string&) {};
        store.AddSchedule("Бригада 1", rota(), quiet,
                          rotaChanges(static_cast<std::size_t>(changeCount)));
        for (int number = 2; number <= count; ++number)
            store.AddSchedule("Бригада " + std::to_string(number), stepped(number), quiet);
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
