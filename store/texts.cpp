/*
 * Builds whole Russian sentences from a name, put in quotes, and for damage a reason; the final
 * full stop is added here, so a reason comes without one.
 */
#include "texts.h"

std::string missingScheduleMessage(std::string_view scheduleName) {
    return "Файл с расписанием \"" + std::string(scheduleName) + "\" не найден.";
}

std::string damagedFileMessage(std::string_view fileName, std::string_view reason) {
    return "Файл расписания \"" + std::string(fileName) + "\" повреждён: " + std::string(reason) +
           ".";
}

std::string damagedScheduleMessage(std::string_view scheduleName, std::string_view reason) {
    return "Расписание \"" + std::string(scheduleName) + "\" повреждено: " + std::string(reason) +
           ".";
}
