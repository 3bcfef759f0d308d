/*
 * Keeps the title as a property of the application object, which must exist before a title is set.
 */
#include "app_title.h"

#include <QCoreApplication>
#include <QVariant>

namespace {
constexpr const char* kTitleProperty = "smenogradTitle";
}

void setApplicationTitle(const QString& title) {
    QCoreApplication::instance()->setProperty(kTitleProperty, title);
}

QString applicationTitle() {
    const auto* app = QCoreApplication::instance();
    // Asked before the application object exists, it gives an empty string.
    return app ? app->property(kTitleProperty).toString() : QString();
}
