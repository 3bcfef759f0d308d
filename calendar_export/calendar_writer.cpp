/*
 * Names the calendar module and the message for a failed load, and leaves the loading to
 * programModule.
 */
#include "calendar_writer.h"

#include <platform/program_module.h>

CalendarWriter& calendarWriterModule(const QString& folder) {
    return programModule<CalendarWriter>(
        folder, QStringLiteral("smenograd-calendar.so"),
        QStringLiteral(
            "Экспорт в календарь недоступен: не удалось загрузить модуль календаря \"%1\"."));
}
