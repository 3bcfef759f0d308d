#include "print_preview.h"

#include "platform_error.h"
#include "qt_text.h"

#include <QDir>
#include <QPluginLoader>

namespace {

const QString kModuleFileName = QStringLiteral("smenograd-print-preview.so");

} // namespace

PrintPreview& printPreviewModule(const QString& folder) {
    const QString path = QDir(folder).filePath(kModuleFileName);
    // A loaded module stays loaded until the program ends, whatever becomes of the loader.
    QPluginLoader loader(path);
    auto* preview = qobject_cast<PrintPreview*>(loader.instance());
    if (preview == nullptr)
        throw PlatformError(
            toUtf8(QStringLiteral("Печать недоступна: не удалось загрузить модуль печати \"%1\".")
                       .arg(path)));
    return *preview;
}
