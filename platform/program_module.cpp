/*
 * Holds the parts of programModule that need no template: loading the plugin's root object and
 * throwing the failure.
 */
#include "program_module.h"

#include "platform_error.h"
#include "qt_text.h"

#include <QPluginLoader>

QObject* moduleInstance(const QString& path) {
    QPluginLoader loader(path);
    return loader.instance();
}

void throwModuleFailure(const QString& failure, const QString& path) {
    throw PlatformError(toUtf8(failure.arg(path)));
}
