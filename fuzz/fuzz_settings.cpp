// Any settings file text: both settings read as missing, as text or as another type, and text
// that is a number reads as that number written back. Writing one setting changes only it: the
// other reads as before, and the written one reads back, unless the file ends where no value
// can follow (inside quotes, after a backslash).
#include "store/settings_file.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool same(const SettingValue& a, const SettingValue& b) {
    return a.kind == b.kind && a.text == b.text;
}

void checkNumberRule(const SettingValue& value) {
    if (value.kind != SettingValue::Kind::Text)
        return;
    if (const std::optional<int> number = parseDecimal(value.text))
        check(parseDecimal(std::to_string(*number)) == number);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SettingValue selection = findSetting(text, "index", "index");
    const SettingValue handshake = findSetting(text, "novoplan", "novoplan");
    checkNumberRule(selection);
    checkNumberRule(handshake);

    const std::string value = std::to_string(static_cast<int>(size) - 1000);
    if (const std::optional<std::string> written = withSetting(text, "index", "index", value)) {
        const SettingValue reread = findSetting(*written, "index", "index");
        check(reread.kind == SettingValue::Kind::Text && reread.text == value);
        check(same(findSetting(*written, "novoplan", "novoplan"), handshake));
        check(written->size() >= value.size());
    }
    return 0;
}
