#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <platform/dialogs.h>
#include <platform/shell.h>
#include <vector>

// The seams of the benchmarks that click through the viewer's windows.

// A dialog during a step means the step failed; the benchmark reports it instead of a time.
class RecordingDialogs : public Dialogs {
public:
    void message(QWidget*, const QString& text) override { shown << text; }
    void error(QWidget*, const QString& text) override { shown << text; }
    bool confirm(QWidget*, const QString& text) override {
        shown << text;
        return false;
    }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&,
                         const QString&) override {
        return {};
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> askText(QWidget*, const QString& title, const QString&,
                                   const QString&) override {
        shown << title;
        return std::nullopt;
    }
    std::optional<int> askNumber(QWidget*, const QString& title, const QString&, int, int,
                                 int) override {
        shown << title;
        return std::nullopt;
    }
    std::optional<DateRangeChoice> chooseDateRange(QWidget*, const DateRangeRequest&) override {
        return std::nullopt;
    }
    std::optional<WorkingTimeChoice> chooseWorkingTime(QWidget*,
                                                       const WorkingTimeRequest&) override {
        return std::nullopt;
    }
    std::optional<std::size_t> chooseMenuItem(QWidget*, QPoint,
                                              const std::vector<MenuItem>&) override {
        return std::nullopt;
    }
    void print(QWidget*, const PrintJob&) override {}

    QStringList shown;
};

class IdleShell : public Shell {
public:
    void startDetached(const QString&) override {}
    void openUrl(const QString&) override {}
};
