// The module that printPreviewModule loads: the only code that links Qt's print support.
#include "print_preview.h"

#include <QObject>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

class PrintPreviewModule : public QObject, public PrintPreview {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SMENOGRAD_PRINT_PREVIEW_IID)
    Q_INTERFACES(PrintPreview)

public:
    void show(QWidget* parent, const PrintJob& job) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(job.pageSize);
        printer.setPageOrientation(job.orientation);
        printer.setFullPage(false);
        printer.setDocName(job.documentName);
        QPrintPreviewDialog preview(&printer, parent);
        // As large as the window that prints, so that the page reads without zooming.
        if (parent)
            preview.resize(parent->window()->size());
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&job](QPrinter* target) { job.paintPages(*target); });
        preview.exec();
    }
};

#include "print_preview_module.moc"
