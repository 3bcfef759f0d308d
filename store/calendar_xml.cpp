/*
 * Turns the bytes of an XML production calendar into a list of days, and picks the reader for a
 * file whose form is not known. TagReader keeps the position and hands out one tag at a time;
 * CalendarXmlReader pulls the tags through nested calls that follow the nesting of the elements,
 * collecting holidays, days and the days' references to holidays. The references are resolved
 * after the last tag, because the days may come before the holidays. The first fault throws, so no
 * partial calendar is returned. Tags hold views into the caller's bytes, which must stay alive
 * during the reading.
 */
#include "calendar_file_rules.h"
#include "production_calendar.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The common XML form of production calendars, read by a small strict parser: elements,
// attributes, comments, an XML declaration and the five named and the numeric character
// references. No DOCTYPE, no CDATA, no text outside attributes.

namespace {

constexpr std::string_view kCalendarElement = "calendar";
constexpr std::string_view kHolidaysElement = "holidays";
constexpr std::string_view kHolidayElement = "holiday";
constexpr std::string_view kDaysElement = "days";
constexpr std::string_view kDayElement = "day";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The name is a view into the file, while the value is a string of its own because references and
// white space in it are converted.
struct Attribute {
    std::string_view name;
    std::string value;
};

struct Tag {
    enum class Kind { Open, Empty, Close, End }; // End: no more tags
    Kind kind = Kind::End;
    std::string_view name;
    std::vector<Attribute> attributes;
    std::size_t line = 0;
};

bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Each further byte carries six bits: U+0416 becomes 0xC0 | 0x10 and 0x80 | 0x16, the bytes D0 96.
// The code must already be a valid one; appendReference refuses surrogates and anything above
// 0x10FFFF beforehand.
void appendUtf8(std::string& text, char32_t code) {
    const auto put = [&](unsigned value) { text += static_cast<char>(value); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

// Splits the text into tags, counting lines; between tags only white space and comments.
class TagReader {
public:
    TagReader(std::string_view text, std::string_view fileName) : text(text), fileName(fileName) {}

    // The XML declaration, when the text starts with one.
    void skipDeclaration() {
        // To be done before the first next: the mark is cut off while the position is still 0, so
        // later positions count from the text after it.
        if (text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        // White space after the name is required so that xml-stylesheet is not taken for the
        // declaration; next then refuses it.
        if (!text.starts_with("<?xml") || text.size() < 6 || !isSpace(text[5]))
            return;
        const std::size_t end = text.find("?>");
        if (end == std::string_view::npos)
            fail("объявление XML не закрыто");
        checkEncoding(text.substr(0, end));
        advance(end + 2);
    }

    // Gives End once the text is used up, and again on each further call. Whether a Close tag
    // matches an open one is left to the caller.
    Tag next() {
        skipSpaceAndComments();
        Tag tag;
        tag.line = line;
        if (at >= text.size())
            return tag;
        if (text[at] != '<')
            fail("текст вне элементов не ожидается");
        advance(1);
        if (startsWith("/")) {
            advance(1);
            tag.kind = Tag::Kind::Close;
            tag.name = name();
            skipSpace();
            expect(">");
            return tag;
        }
        if (startsWith("!") || startsWith("?"))
            fail(startsWith("!DOCTYPE")
                     ? "объявление DOCTYPE не поддерживается"
                     : "разметка \"<" + std::string(text.substr(at, 1)) + "\" не поддерживается");
        tag.name = name();
        readAttributes(tag);
        return tag;
    }

    [[noreturn]] void fail(std::string_view reason) const {
        throwDamagedCalendar(fileName, "строка " + std::to_string(line), reason);
    }

private:
    bool startsWith(std::string_view prefix) const { return text.substr(at).starts_with(prefix); }

    // Every move goes through here, so that line stays right. Stopping at the end of the text
    // keeps at no greater than its size; beyond that, substr in startsWith would throw.
    void advance(std::size_t count) {
        for (std::size_t k = 0; k < count && at < text.size(); ++k, ++at)
            if (text[at] == '\n')
                ++line;
    }

    void expect(std::string_view what) {
        if (!startsWith(what))
            fail("ожидается \"" + std::string(what) + "\"");
        advance(what.size());
    }

    void skipSpace() {
        while (at < text.size() && isSpace(text[at]))
            advance(1);
    }

    void skipSpaceAndComments() {
        for (skipSpace(); startsWith("<!--"); skipSpace()) {
            // The search starts past the four opening characters, or their own dashes could be
            // taken for the closing ones.
            const std::size_t end = text.find("-->", at + 4);
            if (end == std::string_view::npos)
                fail("комментарий не закрыт");
            advance(end + 3 - at);
        }
    }

    std::string_view name() {
        const std::size_t start = at;
        if (at >= text.size() || !isNameStart(text[at]))
            fail("ожидается имя элемента или атрибута");
        while (at < text.size() && isNameChar(text[at]))
            advance(1);
        return text.substr(start, at - start);
    }

    void readAttributes(Tag& tag) {
        for (;;) {
            // Noted before the space is skipped: a="1"b="2" must be refused, though both
            // attributes are well formed.
            const bool spaced = at < text.size() && isSpace(text[at]);
            skipSpace();
            if (startsWith("/>")) {
                advance(2);
                tag.kind = Tag::Kind::Empty;
                return;
            }
            if (startsWith(">")) {
                advance(1);
                tag.kind = Tag::Kind::Open;
                return;
            }
            if (!spaced)
                fail("ожидается пробел, \">\" или \"/>\"");
            readAttribute(tag);
        }
    }

    void readAttribute(Tag& tag) {
        Attribute attribute{name(), {}};
        skipSpace();
        expect("=");
        skipSpace();
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            fail("значение атрибута " + std::string(attribute.name) + " не в кавычках");
        const char quote = text[at];
        advance(1);
        const std::size_t end = text.find(quote, at);
        if (end == std::string_view::npos)
            fail("значение атрибута " + std::string(attribute.name) + " не закрыто");
        // Converted before the position moves past it, so a fault in the value is reported at the
        // line where the value starts.
        attribute.value = attributeValue(text.substr(at, end - at));
        advance(end + 1 - at);
        // valueOf relies on this: with no name twice in a tag, the first match is the only one.
        for (const Attribute& other : tag.attributes)
            if (other.name == attribute.name)
                fail("атрибут " + std::string(attribute.name) + " повторяется");
        tag.attributes.push_back(std::move(attribute));
    }

    // White space becomes a space, references their characters, as XML reads a value.
    std::string attributeValue(std::string_view raw) const {
        std::string value;
        value.reserve(raw.size());
        for (std::size_t k = 0; k < raw.size(); ++k) {
            if (raw[k] == '<')
                fail("знак \"<\" в значении атрибута");
            // In "A&amp;B" k is 1 and end is 5, so the reference is "amp"; k then moves to the
            // semicolon and the loop steps over it.
            if (raw[k] == '&') {
                const std::size_t end = raw.find(';', k);
                if (end == std::string_view::npos)
                    fail("ссылка на знак без \";\"");
                appendReference(value, raw.substr(k + 1, end - k - 1));
                k = end;
            } else {
                // Only literal white space turns into a space; a line feed written as a numeric
                // reference stays one, and textFault refuses it in a holiday's title.
                value += isSpace(raw[k]) ? ' ' : raw[k];
            }
        }
        return value;
    }

    // Takes what stands between "&" and ";". For "#x416" the number is "416" in base 16, for
    // "#1046" it is "1046" in base 10, and both append U+0416.
    void appendReference(std::string& value, std::string_view reference) const {
        static const std::map<std::string_view, char> named = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        if (const auto found = named.find(reference); found != named.end()) {
            value += found->second;
            return;
        }
        const bool hex = reference.starts_with("#x");
        // min keeps substr in range for the empty reference of "&;", which would otherwise throw
        // std::out_of_range instead of the calendar's own fault.
        const std::string_view number =
            reference.substr(std::min<std::size_t>(hex ? 2 : 1, reference.size()));
        std::uint32_t code = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), code, hex ? 16 : 10);
        // from_chars stops at the first character that is no digit and reports overflow as an
        // error, so both the end position and the error are tested. Zero and surrogates parse well
        // but are refused as characters.
        if (!reference.starts_with('#') || number.empty() || error != std::errc{} ||
            end != number.data() + number.size() || code == 0 || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            fail("неизвестная ссылка на знак \"&" + std::string(reference) + ";\"");
        appendUtf8(value, static_cast<char32_t>(code));
    }

    // Without an encoding the text is taken as UTF-8, the default of XML. Otherwise the first run
    // of characters after the word, leaving out equals signs, quotes and white space, is
    // upper-cased, so that encoding='utf-8' passes.
    void checkEncoding(std::string_view declaration) const {
        const std::size_t at = declaration.find("encoding");
        if (at == std::string_view::npos)
            return;
        std::string encoding;
        for (char c : declaration.substr(at + 8))
            if (c != '=' && c != '"' && c != '\'' && !isSpace(c))
                encoding += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            else if (!encoding.empty())
                break;
        if (encoding != "UTF-8")
            fail("кодировка " + encoding + " не поддерживается, нужна UTF-8");
    }

    std::string_view text;
    std::string_view fileName;
    std::size_t at = 0;
    std::size_t line = 1;
};

// A day's reference to its holiday, resolved once every holiday is known.
struct HolidayReference {
    // An index, not a pointer, because the vector of days relocates its elements as it grows.
    std::size_t dayIndex = 0;
    unsigned id = 0;
    std::size_t line = 0;
};

// Reads the calendar element by element, naming the element of the first fault.
class CalendarXmlReader {
public:
    CalendarXmlReader(std::string_view text, std::string_view fileName)
        : tags(text, fileName), fileName(fileName) {}

    std::vector<ProductionDay> read() {
        tags.skipDeclaration();
        readCalendar(tags.next());
        const Tag after = tags.next();
        if (after.kind != Tag::Kind::End)
            fail(after, "после элемента <calendar> ничего быть не должно");
        resolveHolidays();
        if (days.empty())
            throwDamagedCalendar(fileName, {}, "в календаре нет ни одного дня");
        return std::move(days);
    }

private:
    [[noreturn]] void fail(const Tag& tag, std::string_view reason) const {
        throwDamagedCalendar(fileName,
                             "строка " + std::to_string(tag.line) + ", элемент <" +
                                 std::string(tag.name) + ">",
                             reason);
    }

    void readCalendar(const Tag& root) {
        if (root.kind == Tag::Kind::End)
            throwDamagedCalendar(fileName, {}, "в файле нет элемента <calendar>");
        if (root.name != kCalendarElement || root.kind == Tag::Kind::Close)
            fail(root, "первым должен быть элемент <calendar>");
        checkAttributes(root, {"year", "lang", "date", "country"});
        // year must be set before the children are read, since dateOf builds each day's date from
        // it.
        year = numberOf(root, "year", 4);
        if (!isWithinYears(static_cast<int>(year)))
            fail(root, "года " + std::to_string(year) + " нет в календаре");
        if (root.kind == Tag::Kind::Empty)
            return;
        readChildren(root, [this](const Tag& child) { readSection(child); });
    }

    void readSection(const Tag& section) {
        // The flags allow each section once and in either order; a repeated section falls through
        // to the last branch.
        if (section.name == kHolidaysElement && !holidaysRead) {
            holidaysRead = true;
            readList(section, kHolidayElement, [this](const Tag& tag) { readHoliday(tag); });
        } else if (section.name == kDaysElement && !daysRead) {
            daysRead = true;
            readList(section, kDayElement, [this](const Tag& tag) { readDay(tag); });
        } else {
            fail(section, "в <calendar> бывают только один <holidays> и один <days>");
        }
    }

    // Reads a flat list: no attributes of its own, children of one name with nothing inside. An
    // item may close itself or be followed at once by its end tag. That end tag is consumed before
    // readItem runs, which works because item holds its own attributes.
    template <typename ReadItem>
    void readList(const Tag& list, std::string_view itemName, ReadItem readItem) {
        checkAttributes(list, {});
        if (list.kind == Tag::Kind::Empty)
            return;
        readChildren(list, [&](const Tag& item) {
            if (item.name != itemName)
                fail(item, "в <" + std::string(list.name) + "> бывают только <" +
                               std::string(itemName) + ">");
            if (item.kind == Tag::Kind::Open)
                expectClose(item);
            readItem(item);
        });
    }

    // Each child of an open element, up to the element's end.
    template <typename ReadChild> void readChildren(const Tag& parent, ReadChild readChild) {
        // Nested calls share one stream of tags: each level consumes its own children and its own
        // end tag, so the caller goes on right after the element. An end tag of another name, such
        // as that of calendar inside days, stops the inner level with a fault.
        Tag child = tags.next();
        for (; child.kind != Tag::Kind::Close; child = tags.next()) {
            if (child.kind == Tag::Kind::End)
                fail(parent, "элемент не закрыт");
            readChild(child);
        }
        if (child.name != parent.name)
            fail(child, "закрыт не тот элемент: ожидается </" + std::string(parent.name) + ">");
    }

    void expectClose(const Tag& item) {
        const Tag close = tags.next();
        if (close.kind != Tag::Kind::Close || close.name != item.name)
            fail(item, "внутри ничего быть не должно, ожидается </" + std::string(item.name) + ">");
    }

    void readHoliday(const Tag& tag) {
        checkAttributes(tag, {"id", "title"});
        const unsigned id = numberOf(tag, "id", 0);
        const std::string* title = valueOf(tag, "title");
        if (!title || title->empty())
            fail(tag, "у праздника нет названия (title)");
        if (const auto fault = textFault(*title))
            fail(tag, "название праздника: " + *fault);
        // emplace leaves an existing entry alone and reports it, so a repeated id is a fault even
        // when the titles agree; "1" and "01" are the same id.
        if (!holidays.emplace(id, *title).second)
            fail(tag, "праздник с номером " + std::to_string(id) + " уже есть");
    }

    void readDay(const Tag& tag) {
        checkAttributes(tag, {"d", "t", "h", "f"});
        ProductionDay day;
        day.date = dateOf(tag, "d");
        const unsigned type = numberOf(tag, "t", 1);
        if (type < 1 || type > 3)
            fail(tag, "вид дня t должен быть 1 (выходной), 2 (сокращённый) или 3 (рабочий)");
        day.kind = type == 1   ? DayKind::DayOff
                   : type == 2 ? DayKind::Shortened
                               : DayKind::WorkingWeekend;
        if (valueOf(tag, "f"))
            day.movedFrom = dateOf(tag, "f");
        // days.size() is the index this day is about to take, so the reference must be noted
        // before push_back.
        if (valueOf(tag, "h"))
            references.push_back({days.size(), numberOf(tag, "h", 0), tag.line});
        if (const auto fault = listedDayFault(day, days.empty() ? nullptr : &days.back()))
            fail(tag, *fault);
        days.push_back(std::move(day));
    }

    // Only a day off takes its holiday's name; the other kinds may point at the holiday ahead.
    void resolveHolidays() {
        // Every reference must lead to a listed holiday, even from a day whose kind takes no name.
        // For t="1" h="3" with holiday 3 listed, the DayOff becomes a Holiday with that title;
        // with t="2" the day stays Shortened and unnamed.
        for (const HolidayReference& reference : references) {
            const auto found = holidays.find(reference.id);
            if (found == holidays.end())
                fail(Tag{Tag::Kind::Empty, kDayElement, {}, reference.line},
                     "праздника с номером " + std::to_string(reference.id) + " нет в <holidays>");
            ProductionDay& day = days[reference.dayIndex];
            if (day.kind == DayKind::DayOff) {
                day.kind = DayKind::Holiday;
                day.holiday = found->second;
            }
        }
    }

    // Unknown names are refused rather than ignored, so a misspelt optional attribute cannot pass
    // unnoticed. The root's lang, date and country are allowed but not read.
    void checkAttributes(const Tag& tag, std::initializer_list<std::string_view> known) const {
        for (const Attribute& attribute : tag.attributes)
            if (std::find(known.begin(), known.end(), attribute.name) == known.end())
                fail(tag, "неизвестный атрибут " + std::string(attribute.name));
    }

    // Gives nullptr when the attribute is absent, which differs from an empty value. The pointer
    // leads into the tag and is valid only as long as the tag is.
    static const std::string* valueOf(const Tag& tag, std::string_view name) {
        for (const Attribute& attribute : tag.attributes)
            if (attribute.name == name)
                return &attribute.value;
        return nullptr;
    }

    // A required whole number of the given count of digits (0: up to nine).
    unsigned numberOf(const Tag& tag, std::string_view name, std::size_t width) const {
        const std::string* value = valueOf(tag, name);
        if (!value)
            fail(tag, "нет атрибута " + std::string(name));
        unsigned number = 0;
        const auto [end, error] =
            std::from_chars(value->data(), value->data() + value->size(), number);
        // Nine digits make at most 999999999, which fits a 32-bit unsigned. With a width the
        // length must match exactly: year="24" is refused although it is a number.
        const bool widthFits = width == 0 ? value->size() <= 9 : value->size() == width;
        if (value->empty() || !widthFits || error != std::errc{} ||
            end != value->data() + value->size())
            fail(tag, std::string(name) + "=\"" + *value + "\" не число" +
                          (width > 1 ? " из " + std::to_string(width) + " цифр" : ""));
        return number;
    }

    // "MM.DD" of the calendar's year.
    TDateTime dateOf(const Tag& tag, std::string_view name) const {
        const std::string* found = valueOf(tag, name);
        if (!found)
            fail(tag, "нет атрибута " + std::string(name));
        const std::string& value = *found;
        const auto digitsAt = [&](std::size_t at) -> std::optional<unsigned> {
            const char high = value[at];
            const char low = value[at + 1];
            if (high < '0' || high > '9' || low < '0' || low > '9')
                return std::nullopt;
            return static_cast<unsigned>((high - '0') * 10 + (low - '0'));
        };
        const bool shaped = value.size() == 5 && value[2] == '.';
        // "05.09" gives month 5 and day 9. "02.29" passes the shape test too, but existingDate
        // refuses it when the calendar's year is 2023.
        const auto month = shaped ? digitsAt(0) : std::nullopt;
        const auto day = shaped ? digitsAt(3) : std::nullopt;
        if (!month || !day)
            fail(tag, std::string(name) + "=\"" + value + "\" не дата вида ММ.ДД");
        const auto date = existingDate(year, *month, *day);
        if (!date)
            fail(tag, std::string(name) + "=\"" + value + "\": такого дня в " +
                          std::to_string(year) + " году нет");
        return *date;
    }

    TagReader tags;
    std::string_view fileName;
    unsigned year = 0;
    bool holidaysRead = false;
    bool daysRead = false;
    std::map<unsigned, std::string> holidays;
    std::vector<ProductionDay> days;
    std::vector<HolidayReference> references;
};

} // namespace

std::vector<ProductionDay> readCalendarXml(std::span<const std::uint8_t> bytes,
                                           std::string_view fileName) {
    // The size is checked here because the XML reader classes have no limit of their own, unlike
    // TableReader::read.
    if (bytes.size() > kMaxCalendarFileBytes)
        throwDamagedCalendar(fileName, {},
                             "он больше " + std::to_string(kMaxCalendarFileBytes) + " байт");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return CalendarXmlReader(text, fileName).read();
}

std::vector<ProductionDay> readCalendarFile(std::span<const std::uint8_t> bytes,
                                            std::string_view fileName) {
    // This view serves only to find the first character; the chosen reader gets the whole bytes.
    // skipDeclaration drops a byte order mark itself, whereas the table reader compares its first
    // line exactly and refuses a table that starts with one.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    // A table starts with "#", so "<" is enough to tell XML. An empty or blank file goes to the
    // table reader, which reports the fault.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const bool isXml = first != std::string_view::npos && text[first] == '<';
    return isXml ? readCalendarXml(bytes, fileName) : readCalendarTable(bytes, fileName);
}
