#include "calendar_writer.h"

#include <QDir>
#include <QPluginLoader>
#include <platform/platform_error.h>
#include <platform/qt_text.h>

namespace {

const QString kModuleFileName = QStringLiteral("smenograd-calendar.so");
const QString kCannotLoad =
    QStringLiteral("Экспорт в календарь недоступен: не удалось загрузить модуль календаря \"%1\".");

} // namespace

CalendarWriter& calendarWriterModule(const QString& folder) {
    const QString path = QDir(folder).filePath(kModuleFileName);
    // A loaded module stays loaded until the program ends, whatever becomes of the loader.
    QPluginLoader loader(path);
    auto* writer = qobject_cast<CalendarWriter*>(loader.instance());
    if (writer == nullptr)
        throw PlatformError(toUtf8(kCannotLoad.arg(path)));
    return *writer;
}
