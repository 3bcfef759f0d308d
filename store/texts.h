#pragma once

#include <array>
#include <string>
#include <string_view>

// Texts that more than one program shows, in UTF-8.
// The programs' name: the viewer's caption and the message box caption of the editor and the
// import program.
inline constexpr std::string_view kProgramName = "Сменоград";
inline constexpr std::string_view kLimitMessage =
    "Количество расписаний достигло предела (30 штук) - удалите ненужные расписания.";
inline constexpr std::string_view kFirstRunMessage =
    "Файл с индексами расписаний не найден! Это может произойти, если вы запустили программу "
    "впервые. Сейчас будет создан новый файл с индексами расписаний.";
std::string missingScheduleMessage(std::string_view scheduleName);

// Month names, January first.
inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
    "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
