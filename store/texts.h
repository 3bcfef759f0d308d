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
// A schedule that breaks the store's rules, with the reason (a phrase from the store's checks):
// named by its file when it was read from one, else by its name.
std::string damagedFileMessage(std::string_view fileName, std::string_view reason);
std::string damagedScheduleMessage(std::string_view scheduleName, std::string_view reason);

// The prompt of a mode's new name, in the viewer's legend and the editor.
inline constexpr std::string_view kRenameModeTitle = "Название режима";
inline constexpr std::string_view kRenameModeLabel = "Новое название режима работы:";

// The legend's line for the mark of a non-working holiday, in every calendar of the programs.
inline constexpr std::string_view kHolidayLegendName = "праздник";

// Month names, January first.
inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
    "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
// As a date names them ("14 января"), January first.
inline constexpr std::array<std::string_view, 12> kMonthsOfDate = {
    "января", "февраля", "марта",    "апреля",  "мая",    "июня",
    "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
