#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QtPlugin>
#include <functional>

class QPagedPaintDevice;
class QWidget;

// What a window prints: the page size and orientation, with margins as the printer allows, and
// the drawing of the pages, which runs whenever the preview or the printer asks for them.
struct PrintJob {
    QString documentName;
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::function<void(QPagedPaintDevice& pages)> paintPages;
};

// The print preview, from which the user reaches the print dialog. It lives in a module of its
// own, loaded at the first print: linked into the programs, Qt's print support would be loaded
// and its symbols bound at every start, for a window that most starts never open.
class PrintPreview {
public:
    virtual ~PrintPreview() = default;
    virtual void show(QWidget* parent, const PrintJob& job) = 0;
};

#define SMENOGRAD_PRINT_PREVIEW_IID "smenograd.PrintPreview/1"
Q_DECLARE_INTERFACE(PrintPreview, SMENOGRAD_PRINT_PREVIEW_IID)

// The module in the given folder, loaded once and kept; throws PlatformError naming it when it
// is missing or is not the preview module.
PrintPreview& printPreviewModule(const QString& folder);
