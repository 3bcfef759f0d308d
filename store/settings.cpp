#include "settings.h"

#include "store_error.h"

#include <QSettings>
#include <QVariant>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr std::string_view kIndexSection = "index";
constexpr std::string_view kHandshakeSection = "novoplan";

QSettings openSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Pelvarix"),
                     QStringLiteral("smenograd"));
}

QString keyOf(std::string_view section, std::string_view name) {
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + u'/' +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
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

int readInteger(std::string_view section, std::string_view name, int defaultValue) {
    const QVariant value = openSettings().value(keyOf(section, name));
    if (!value.isValid())
        return defaultValue;
    if (value.typeId() != QMetaType::QString)
        throw StoreError(QStringLiteral("Настройка \"%1\" имеет неверный тип: ожидался текст.")
                             .arg(keyOf(section, name))
                             .toStdString());
    return parseDecimal(value.toString()).value_or(defaultValue);
}

void writeInteger(std::string_view section, std::string_view name, int value) {
    QSettings settings = openSettings();
    settings.setValue(keyOf(section, name), QString::number(value));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw StoreError(QStringLiteral("Не удаётся записать настройку \"%1\" в файл \"%2\".")
                             .arg(keyOf(section, name), settings.fileName())
                             .toStdString());
}

int readSelectedIndex() {
    return readInteger(kIndexSection, kIndexSection, 0);
}
void writeSelectedIndex(int position) {
    writeInteger(kIndexSection, kIndexSection, position);
}

int readHandshake() {
    return readInteger(kHandshakeSection, kHandshakeSection, 0);
}
void writeHandshake(int value) {
    writeInteger(kHandshakeSection, kHandshakeSection, value);
}
// Wraps at the 32-bit limit, as the stored value's own arithmetic does: a hand-edited maximum
// must not overflow.
void raiseHandshake() {
    writeHandshake(static_cast<int>(static_cast<std::uint32_t>(readHandshake()) + 1u));
}

} // namespace Settings
