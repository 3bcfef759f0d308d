#include "unit_add_rasp.h"

#include <QApplication>
#include <platform/app_title.h>
#include <platform/dialogs.h>
#include <platform/translations.h>

namespace {
const QString kApplicationTitle = QStringLiteral("Сменоград");
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InstallRussianTranslations(app);
    SetApplicationTitle(kApplicationTitle);
    QtDialogs dialogs;
    TForm_add_rasp window(dialogs, SystemToday, QDir::current());
    window.show();
    return app.exec();
}
