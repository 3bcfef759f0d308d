#include "settings.h"

#include "store_error.h"

#include <QSettings>
#include <QVariant>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

const QString kIndexSection = QStringLiteral("index");
const QString kHandshakeSection = QStringLiteral("novoplan");

QSettings openSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Pelvarix"),
                     QStringLiteral("smenograd"));
}

QString keyOf(const QString& section, const QString& name) {
    return section + u'/' + name;
}

// Plain decimal only: an optional minus sign, then digits, within 32 bits.
std::optional<int> parseDecimal(QStringView text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text = text.left(nul);
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

namespace Settings {

int ReadInteger(const QString& section, const QString& name, int defaultValue) {
    const QVariant value = openSettings().value(keyOf(section, name));
    if (!value.isValid())
        return defaultValue;
    if (value.typeId() != QMetaType::QString)
        throw StoreError(QStringLiteral("Настройка \"%1\" имеет неверный тип: ожидался текст.")
                             .arg(keyOf(section, name)));
    return parseDecimal(value.toString()).value_or(defaultValue);
}

void WriteInteger(const QString& section, const QString& name, int value) {
    QSettings settings = openSettings();
    settings.setValue(keyOf(section, name), QString::number(value));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw StoreError(QStringLiteral("Не удаётся записать настройку \"%1\" в файл \"%2\".")
                             .arg(keyOf(section, name), settings.fileName()));
}

int ReadSelectedIndex() {
    return ReadInteger(kIndexSection, kIndexSection, 0);
}
void WriteSelectedIndex(int position) {
    WriteInteger(kIndexSection, kIndexSection, position);
}

int ReadHandshake() {
    return ReadInteger(kHandshakeSection, kHandshakeSection, 0);
}
void WriteHandshake(int value) {
    WriteInteger(kHandshakeSection, kHandshakeSection, value);
}
// Wraps at the 32-bit limit, as the stored value's own arithmetic does: a hand-edited maximum
// must not overflow.
void RaiseHandshake() {
    WriteHandshake(static_cast<int>(static_cast<std::uint32_t>(ReadHandshake()) + 1u));
}

} // namespace Settings
