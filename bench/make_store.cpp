// Makes a store of schedules through the store's own API, for measuring smena and for showing it:
//   make_store FOLDER [COUNT]     (COUNT from 1 to 30, default 30)
// Schedule 1 is a common four-day rota (day, night, the day to sleep after it, a day off); the
// others step through cycle lengths of 1 to 16 days and 1 to 7 modes.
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FOLDER [COUNT]\n", argv[0]);
        return 2;
    }
    const int count = argc == 3 ? std::atoi(argv[2]) : 30;
    if (count < 1 || count > 30) {
        std::fprintf(stderr, "COUNT must be 1 to 30\n");
        return 2;
    }
    try {
        const ScheduleStore store(argv[1]);
        const ShowMessage quiet = [](const std::string&) {};
        store.AddSchedule("Бригада 1", rota(), quiet);
        for (int number = 2; number <= count; ++number)
            store.AddSchedule("Бригада " + std::to_string(number), stepped(number), quiet);
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
