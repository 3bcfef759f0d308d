#include "texts.h"

std::string missingScheduleMessage(std::string_view scheduleName) {
    return "Файл с расписанием \"" + std::string(scheduleName) + "\" не найден.";
}
