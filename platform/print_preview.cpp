/*
 * Supplies the print module's file name and failure text, and leaves the loading to programModule.
 */
#include "print_preview.h"

#include "program_module.h"

PrintPreview& printPreviewModule(const QString& folder) {
    return programModule<PrintPreview>(
        folder, QStringLiteral("smenograd-print-preview.so"),
        QStringLiteral("Печать недоступна: не удалось загрузить модуль печати \"%1\"."));
}
