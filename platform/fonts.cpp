/*
 * Registers fonts embedded as Qt resources and hands out their family names. Each public function
 * keeps its name in a local static, so its face is registered at the first call and later calls
 * return the stored string. If registration throws, the static stays unset and the next call tries
 * again.
 */
#include "fonts.h"

#include "platform_error.h"
#include "qt_text.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace {

// The face's bytes stay where the resource keeps them; nothing is copied.
QString registerFamily(const QString& path) {
    const QResource resource(path);
    const int id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
        reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size())));
    // A rejected face gets the id -1, whose family list is empty, so one check covers it.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw PlatformError(toUtf8(QStringLiteral("Не удалось загрузить шрифт \"%1\".").arg(path)));
    return families.first();
}

} // namespace

QString proportionalFamily() {
    static const QString family = registerFamily(QStringLiteral(":/fonts/DejaVuSans.ttf"));
    return family;
}

QString windowFamily() {
    static const QString family = registerFamily(QStringLiteral(":/fonts/PTS55F.ttf"));
    return family;
}

QString fixedPitchFamily() {
    static const QString family =
        registerFamily(QStringLiteral(":/fonts/3270SemiCondensed-Regular.ttf"));
    return family;
}
