#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <store/store_error.h>

namespace {

QString registerFamily(const QString& resource) {
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw StoreError(QStringLiteral("Не удалось загрузить шрифт \"%1\".").arg(resource));
    return families.first();
}

} // namespace

QString ProportionalFamily() {
    static const QString family = registerFamily(QStringLiteral(":/fonts/DejaVuSans.ttf"));
    return family;
}

QString WindowFamily() {
    static const QString family = registerFamily(QStringLiteral(":/fonts/PTS55F.ttf"));
    return family;
}

QString FixedPitchFamily() {
    static const QString family =
        registerFamily(QStringLiteral(":/fonts/3270SemiCondensed-Regular.ttf"));
    return family;
}
