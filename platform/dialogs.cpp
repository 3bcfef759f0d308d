#include "dialogs.h"

#include "app_title.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

void QtDialogs::message(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, ApplicationTitle(), text, QMessageBox::Ok);
}

void QtDialogs::error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, ApplicationTitle(), text, QMessageBox::Ok);
}

bool QtDialogs::confirm(QWidget* parent, const QString& text) {
    return QMessageBox::warning(parent, ApplicationTitle(), text,
                                QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Ok;
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString QtDialogs::openFileName(QWidget* parent, const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}
