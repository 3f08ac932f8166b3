/*
 * Converts between text and numbers, cuts lists into items, and compares, trims, replaces and
 * quotes byte strings. The work is done in the unnamed namespace; the public functions after it
 * are thin overloads that pick a base, a line end or a flag and pass the text on. Null is handled
 * in two ways: the number readers and list parsers report failure, while the text functions go
 * through View and see an empty text. The ToLong family takes a leading minus itself before
 * converting, whereas the ParseString family leaves the sign to strtol.
 */
#include "Library/KZ/Com/String.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string_view>

#include "Library/KZ/Com/ItemEscapes.h"

namespace KZ {

namespace {

std::string_view View(const char* text)
{
    // A string_view must not be built from a null pointer, hence the test.
    return text == nullptr ? std::string_view() : std::string_view(text);
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* SkipWhiteSpace(const char* p)
{
    // The terminating zero is not white space, so the loop stops at the end of the text at the
    // latest.
    while (IsWhiteSpace(*p)) {
        ++p;
    }
    return p;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    // The terminating zero also ends up here, which is what stops the digit loops at the end of a
    // text.
    return -1;
}

int Sign(int comparison)
{
    return (comparison > 0) - (comparison < 0);
}

long SaturatingAdd(long a, long b)
{
    long sum = 0;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? LONG_MAX : LONG_MIN;
    }
    return sum;
}

// ---- Numbers from text

// One integer as the conversion "%li" reads it (strtol with base 0), saturating at the range of long.
bool ReadInteger(const char* text, int base, long& value, bool& overflow)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success; a leftover ERANGE would pass
    // for an overflow.
    errno = 0;
    value = std::strtol(text, &end, base);
    overflow = (errno == ERANGE);
    // strtol leaves end at the start when it found no digits, which tells "0" from a text without
    // a number.
    return end != text;
}

// A leading "-" is taken before the conversion, so "--5" reads 5. The most negative value is kept instead
// of coming back one short of it.
bool ReadSignedLong(const char* text, long& value)
{
    // Blanks are skipped here because the "-" is looked for before strtol gets to skip them
    // itself. strtol skips those after the sign, so "- 5" reads -5.
    const char* p = SkipWhiteSpace(text);
    const bool negative = (*p == '-');
    if (negative) {
        ++p;
    }
    long read = 0;
    bool overflow = false;
    if (!ReadInteger(p, 0, read, overflow)) {
        return false;
    }
    if (negative) {
        // The magnitude of LONG_MIN is one more than LONG_MAX, so without its sign it overflows to
        // LONG_MAX. The overflow flag separates this from a true LONG_MAX, which is simply
        // negated.
        if (read == LONG_MAX && overflow) {
            read = LONG_MIN;
        } else if (read == LONG_MIN) {
            // Reached with a second minus in the text. LONG_MIN has no positive counterpart, so
            // negating it would overflow.
            read = LONG_MAX;
        } else {
            read = -read;
        }
    }
    value = read;
    return true;
}

// Goes through the long reader and then holds the number at the int range: "3000000000" gives
// 2147483647 and still counts as read.
bool ReadSignedInt(const char* text, int& value)
{
    long read = 0;
    if (!ReadSignedLong(text, read)) {
        return false;
    }
    // The 32-bit conversion saturates at the range of int.
    value = static_cast<int>(std::clamp<long>(read, INT_MIN, INT_MAX));
    return true;
}

// The conversion "%lf" in the C locale, so that a decimal point is a point whatever the process locale is.
bool ReadFloating(const char* text, double& value)
{
    // The locale object is made for this one conversion and freed right after it, so the process
    // locale is not changed.
    const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t());
    char* end = nullptr;
    double read = 0.0;
    if (cLocale != locale_t()) {
        read = strtod_l(text, &end, cLocale);
        freelocale(cLocale);
    } else {
        // Taken when no C locale could be made; the decimal point then follows the process locale.
        read = std::strtod(text, &end);
    }
    // The range is not checked: "1e999" gives infinity and counts as read.
    if (end == text) {
        return false;
    }
    value = read;
    return true;
}

// Hexadecimal digits after "0x": an integer part of any length and up to 7 fraction digits, the fraction
// counted in units of 2 to the power -28.
bool ReadHexFixed(const char* p, double& value)
{
    // At least one digit must stand before the point, so "0x.8" is refused.
    if (HexDigitValue(*p) < 0) {
        return false;
    }
    // Summed in a double so that a long run of digits cannot overflow; past 53 bits the low digits
    // are rounded away.
    double integer = 0.0;
    for (; HexDigitValue(*p) >= 0; ++p) {
        integer = integer * 16.0 + HexDigitValue(*p);
    }
    unsigned long fraction = 0;
    if (*p == '.') {
        ++p;
        int digits = 0;
        for (; digits < 7 && HexDigitValue(*p) >= 0; ++digits, ++p) {
            fraction = fraction * 16 + static_cast<unsigned long>(HexDigitValue(*p));
        }
        // Fewer than seven digits are moved up to the place they would have among seven. For
        // "0x1.8" the 8 is shifted by 24 bits to 134217728, and divided by 268435456 that is 0.5,
        // so the value is 1.5. Digits after the seventh are left unread.
        fraction <<= 4 * (7 - digits);
    }
    value = integer + static_cast<double>(fraction) / 268435456.0;
    return true;
}

bool ReadDouble(const char* text, double& value)
{
    const char* p = SkipWhiteSpace(text);
    // The sign comes off first so that the "0x" test looks at the number itself; "-0x1.8" gives
    // -1.5.
    const bool negative = (*p == '-');
    if (negative) {
        ++p;
    }
    double read = 0.0;
    // p[1] is read only once p[0] is known to be '0', so the test cannot run past the end of the
    // text. The hexadecimal branch knows no exponent: "0x1p4" reads 1.
    const bool ok = (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) ? ReadHexFixed(p + 2, read)
                                                                   : ReadFloating(p, read);
    if (!ok) {
        return false;
    }
    value = negative ? -read : read;
    return true;
}

template <typename T, typename Reader>
bool StoreIfRead(const char* text, T* value, Reader reader)
{
    if (text == nullptr) {
        return false;
    }
    T read{};
    if (!reader(text, read)) {
        return false;
    }
    // A null value pointer is allowed; the call then merely tests whether the text starts with a
    // number.
    if (value != nullptr) {
        *value = read;
    }
    return true;
}

bool ReadShort(const char* text, short& value)
{
    long read = 0;
    if (!ReadSignedLong(text, read)) {
        return false;
    }
    // Unlike the int reader this one keeps the low 16 bits instead of stopping at the range:
    // "70000" gives 4464 and "40000" gives -25536.
    value = static_cast<short>(static_cast<unsigned short>(read));
    return true;
}

// ---- Text from numbers

std::string HexDigits(unsigned long long value, int minimumDigits = 1)
{
    // A 64-bit value has at most 16 hexadecimal digits and the callers here ask for no more than
    // 7, so 32 bytes hold the text and its zero.
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%0*llX", minimumDigits, value);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// The hexadecimal digits of a non-negative whole number of any size a double holds.
std::string HexDigitsOfWhole(double whole)
{
    // The bound is 2 to the power 64. From there on the conversion to an integer would be
    // undefined, so the digits are taken from the double one at a time.
    if (whole < 18446744073709551616.0) {
        return HexDigits(static_cast<unsigned long long>(whole));
    }
    std::string digits;
    // Dividing by 16 changes just the exponent of the double, so no digit is lost on the way. The
    // number must be finite: infinity divided by 16 stays infinity and the loop would not end.
    while (whole >= 1.0) {
        digits += "0123456789ABCDEF"[static_cast<int>(std::fmod(whole, 16.0))];
        whole = std::floor(whole / 16.0);
    }
    // The digits were collected from the lowest up.
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string IntegerToString(long long value, EStringFormat format)
{
    // Decides how many digits a negative value shows in the plain hexadecimal form.
    const bool fits32 = value >= INT_MIN && value <= INT_MAX;
    switch (format) {
    case StringFormatDec:
        return std::to_string(value);
    case StringFormatHex:
        // A negative value shows its 32-bit two's complement, as the 32-bit stored values do.
        if (value < 0 && fits32) {
            // -1 gives "0xFFFFFFFF" rather than sixteen digits.
            return "0x" + HexDigits(static_cast<std::uint32_t>(value));
        }
        // A value below the 32-bit range shows all 64 bits: -2147483649 gives
        // "0xFFFFFFFF7FFFFFFF".
        return "0x" + HexDigits(static_cast<unsigned long long>(value));
    case StringFormatSignedHex:
        if (value < 0) {
            // The subtraction is done unsigned because the most negative value cannot be negated
            // as a signed number. -255 gives "-0xFF".
            return "-0x" + HexDigits(0ULL - static_cast<unsigned long long>(value));
        }
        return "0x" + HexDigits(static_cast<unsigned long long>(value));
    default:
        // A format outside the three known ones yields an empty text, as in ToString for doubles.
        return std::string();
    }
}

std::string DecimalText(double value, int precision)
{
    // printf takes a negative precision as none given.
    if (precision < 0) {
        precision = 6;
    }
    // The largest double has 309 digits before the point, so 330 characters beyond the precision
    // leave room for them, the sign and the point. That is why the error code of to_chars is not
    // looked at; a smaller reserve would need that check.
    std::string text(static_cast<std::size_t>(precision) + 330, '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed,
                                      precision);
    // Cuts off the unused zero bytes that to_chars left behind the number.
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

std::string HexText(double value, EStringFormat format, int precision)
{
    // A negative value in the plain form is written as its 32-bit two's complement, like the integers.
    if (format == StringFormatHex && value < 0.0 && value >= -2147483648.0) {
        // Adding 2 to the power 32 gives the complement: -1.0 becomes 4294967295 and is written
        // "0xFFFFFFFF". A number below the 32-bit range is not shifted and keeps its minus sign
        // even in the plain form.
        value += 4294967296.0;
    }
    const bool negative = value < 0.0;
    // Sign and magnitude are split so that floor cuts toward zero: -1.5 has the whole part 1 and
    // the fraction 0.5, not -2 and 0.5.
    const double magnitude = std::fabs(value);
    const double whole = std::floor(magnitude);
    std::string text = (negative ? "-0x" : "0x") + HexDigitsOfWhole(whole);
    if (precision >= 1) {
        // The fraction is scaled to 28 bits, which is seven hexadecimal digits: 0.5 becomes
        // 8000000H.
        const auto fraction = static_cast<unsigned long long>((magnitude - whole) * 268435456.0);
        text += '.';
        // Padding to seven digits keeps leading zeros, so 1/256 gives "0100000" and not "100000".
        // The digits are then cut, not rounded, and a precision above 7 adds none.
        text += HexDigits(fraction, 7).substr(0, static_cast<std::size_t>(std::min(precision, 7)));
    }
    return text;
}

void TruncateZeros(std::string& text, bool keepOne)
{
    // Without a point the zeros belong to the whole part; stripping them would turn "100" into
    // "1".
    if (text.find('.') == std::string::npos) {
        return;
    }
    // The point itself stops the loop, so the text cannot run empty. "1.500" becomes "1.5";
    // "2.000" becomes "2." and is finished below as "2.0" or "2".
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        if (keepOne) {
            text += '0';
        } else {
            text.pop_back();
        }
    }
}

// ---- Parsing

bool ParseOne(const char* text, int base, long& value)
{
    if (text == nullptr) {
        return false;
    }
    long read = 0;
    bool overflow = false;
    // The overflow flag is not passed on: a number out of range comes back as LONG_MAX or LONG_MIN
    // with true. Text after the number is ignored, so "12abc" gives 12.
    if (!ReadInteger(text, base, read, overflow)) {
        return false;
    }
    value = read;
    return true;
}

// "%li,%li": the comma must follow the first number directly; the first is stored even when the second
// is missing.
bool ParseTwo(const char* text, long& value0, long& value1)
{
    if (text == nullptr) {
        return false;
    }
    char* end = nullptr;
    const long first = std::strtol(text, &end, 0);
    if (end == text) {
        return false;
    }
    value0 = first;
    // strtol stops right after the digits, so a blank before the comma fails: "1 ,2" gives false
    // with value0 already set to 1.
    if (*end != ',') {
        return false;
    }
    // Blanks after the comma are skipped by strtol, so "1, 2" is accepted.
    return ParseOne(end + 1, 0, value1);
}

bool ParseLongList(std::string_view text, std::vector<long>& values)
{
    constexpr std::size_t kPieceLimit = 1023;
    std::size_t position = 0;
    // An empty text is a valid empty list, and a comma at the very end is accepted because no
    // piece starts after it: "1,2," gives 1 and 2.
    while (position < text.size()) {
        const std::size_t comma = text.find(',', position);
        const std::size_t pieceEnd = comma == std::string_view::npos ? text.size() : comma;
        const std::size_t pieceLength = pieceEnd - position;
        // The copy gives strtol the terminating zero that a view lacks.
        const std::string piece(text.substr(position, std::min(pieceLength, kPieceLimit)));
        long value = 0;
        if (!ParseOne(piece.c_str(), 0, value)) {
            // The numbers before the bad piece stay in the list: "1,,2" returns false with 1
            // appended. A caller that needs all or nothing must drop them itself.
            return false;
        }
        values.push_back(value);
        // A piece longer than the reader's buffer breaks the stream after its first part.
        if (pieceLength > kPieceLimit) {
            return false;
        }
        position = comma == std::string_view::npos ? text.size() : comma + 1;
    }
    return true;
}

bool ParseHexBytes(std::string_view text, std::vector<unsigned char>& values)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // The space is the one separator known here; a tab counts as a bad character.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const int high = HexDigitValue(text[i]);
        if (high < 0) {
            return false;
        }
        ++i;
        const int low = i < text.size() ? HexDigitValue(text[i]) : -1;
        if (low < 0) {
            // A lone digit is a byte of its own, so "1A 2 FF" gives 1AH, 02H and FFH. The
            // character after it is not consumed; the next turn skips it as a space or fails on
            // it.
            values.push_back(static_cast<unsigned char>(high));
            continue;
        }
        ++i;
        values.push_back(static_cast<unsigned char>(high * 16 + low));
        // A third digit directly after a pair is refused: "123" returns false, with 12H already
        // appended.
        if (i < text.size() && HexDigitValue(text[i]) >= 0) {
            return false;
        }
    }
    return true;
}

// Blanks and control characters. Bytes from 80H up are parts of non-ASCII characters and stay.
bool IsItemPadding(char c)
{
    // Where char is signed, the byte C3H would compare as -61 without the cast and be trimmed
    // away.
    return static_cast<unsigned char>(c) <= 32;
}

void ParseItems(std::string_view text, std::vector<std::string>& values)
{
    std::size_t position = 0;
    // The end is tested after the piece is handled, so the text behind the last comma is taken
    // too. position may then equal the text's size, which find and substr both allow.
    while (true) {
        const std::size_t comma = text.find(',', position);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        std::string_view piece = text.substr(position, end - position);
        // Trimming just narrows the view; the text is copied once, when an item is stored. Blanks
        // inside an item stay.
        while (!piece.empty() && IsItemPadding(piece.front())) {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && IsItemPadding(piece.back())) {
            piece.remove_suffix(1);
        }
        // Items that trim to nothing are dropped: " a , ,b" gives "a" and "b".
        if (!piece.empty()) {
            values.emplace_back(piece);
        }
        if (comma == std::string_view::npos) {
            return;
        }
        position = comma + 1;
    }
}

bool ParseEscapedItems(std::string_view text, std::vector<std::string>& values)
{
    // The caller's list may already hold items. They are skipped, since resolving them a second
    // time could change them.
    const std::size_t first = values.size();
    // Cutting and trimming come before the escapes are resolved; otherwise "\c" would cut its item
    // and "\s" would be trimmed off. "a\cb,\sc" gives "a,b" and " c".
    ParseItems(text, values);
    for (std::size_t i = first; i < values.size(); ++i) {
        values[i] = ResolveItemEscapes(values[i]);
    }
    return true;
}

// ---- Comparing and cutting

int Compare(std::string_view a, std::string_view b)
{
    // compare promises just a sign, so it is reduced to -1, 0 or 1. It orders bytes as unsigned,
    // which puts 80H and up after the ASCII characters.
    return Sign(a.compare(b));
}

std::string ToUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        // The range test is used instead of toupper so that the locale has no say and other bytes
        // pass unchanged.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string ToLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

int CompareN(std::string_view a, std::string_view b)
{
    if (a == b) {
        return 0;
    }
    // Letter case counts only as a tie-break: "abc" comes before "ABD", but against "ABC" the
    // exact comparison decides and gives 1. So 0 is returned for identical texts alone.
    const int blind = Compare(ToUpper(a), ToUpper(b));
    return blind != 0 ? blind : Compare(a, b);
}

std::string Mid(std::string_view text, long index, long count)
{
    const long length = static_cast<long>(text.size());
    // Both ends of the span are held inside the text, each on its own. A negative index therefore
    // uses up part of the count: index -2 with count 4 on "hello" gives "he".
    const long first = std::clamp(index, 0L, length);
    // The saturating sum lets a caller pass LONG_MAX as the count to mean the rest of the text.
    const long last = std::clamp(SaturatingAdd(index, count), 0L, length);
    const auto from = static_cast<std::size_t>(first);
    // Reached with a negative count: index 2 with count -1 on "hello" gives the rest, "llo". At
    // index 0 the end is held at 0 as well, so the result there is empty.
    if (last < first) {
        return std::string(text.substr(from));
    }
    return std::string(text.substr(from, static_cast<std::size_t>(last - first)));
}

std::string Right(std::string_view text, long count)
{
    const long length = static_cast<long>(text.size());
    long index = 0;
    // The length is not negative, so the subtraction can overflow only for a hugely negative
    // count; the index then lies past the end and the result is empty.
    if (__builtin_sub_overflow(length, count, &index)) {
        index = count > 0 ? LONG_MIN : LONG_MAX;
    }
    // A count above the length makes the index negative and Mid levels it out: 5 from "abc" starts
    // at -2, ends at 3 and gives "abc".
    return Mid(text, index, count);
}

bool Trim(std::string_view in, std::string& out)
{
    // A carriage return is not in the set, so a text ending in CR LF keeps both: the CR stops
    // nothing but the trimming of what stands before it.
    constexpr std::string_view kBlanks = " \t\n";
    const std::size_t first = in.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        // A text of blanks alone leaves the output empty, which the TrimString forms without a
        // result flag rely on.
        out.clear();
        return false;
    }
    const std::size_t last = in.find_last_not_of(kBlanks);
    out.assign(in.substr(first, last - first + 1));
    return true;
}

// ---- Replacing

bool Replace(std::string_view in, std::string_view oldText, std::string_view newText, std::string& out)
{
    // An empty text is found at each position without moving on, so the loop below would not end.
    if (oldText.empty()) {
        out.assign(in);
        return false;
    }
    // Built apart from out because in may be a view of the same string, as in the XML functions
    // below.
    std::string result;
    bool replaced = false;
    std::size_t position = 0;
    for (std::size_t found = in.find(oldText); found != std::string_view::npos;
         found = in.find(oldText, position)) {
        result.append(in.substr(position, found - position));
        result.append(newText);
        // The search goes on behind the match in the input, so replacing "a" by "aa" ends, and
        // matches do not overlap: "aa" by "b" turns "aaa" into "ba".
        position = found + oldText.size();
        replaced = true;
    }
    // With no match this copies the whole input, so out is valid whatever the result.
    result.append(in.substr(position));
    out = std::move(result);
    return replaced;
}

struct SEntity {
    std::string_view character;
    std::string_view entity;
};

// The ampersand goes first into entities and last out of them, so that no entity is taken twice.
constexpr SEntity kEntities[] = {
    {"&", "&amp;"}, {">", "&gt;"}, {"<", "&lt;"}, {"'", "&apos;"}, {"\"", "&quot;"},
};

bool TextToXml(std::string_view in, std::string& out)
{
    std::string text(in);
    bool replaced = false;
    for (const SEntity& entity : kEntities) {
        // Replace must stand left of the "||": the other way round, the first hit would keep the
        // later entities from being replaced. If "&" came after "<", the "&lt;" just written would
        // become "&amp;lt;".
        replaced = Replace(text, entity.character, entity.entity, text) || replaced;
    }
    out = std::move(text);
    return replaced;
}

bool XmlToText(std::string_view in, std::string& out)
{
    std::string text(in);
    bool replaced = false;
    // Run backwards so that "&amp;lt;" ends as "&lt;"; with the ampersand first it would go on to
    // become "<".
    for (auto entity = std::rbegin(kEntities); entity != std::rend(kEntities); ++entity) {
        replaced = Replace(text, entity->entity, entity->character, text) || replaced;
    }
    out = std::move(text);
    return replaced;
}

std::string ReplaceLineEnds(std::string_view text, std::string_view lineEnd)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // CR LF counts as one line end. In the order LF CR the two are taken apart and give
            // two.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out.append(lineEnd);
        } else if (text[i] == '\n') {
            out.append(lineEnd);
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---- Quoting

std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The backslash is escaped along with the quote so that Unescape can tell an added
        // backslash from one in the text.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The escaped character is copied at once and not looked at again, so two backslashes and
        // a quote give one backslash and the quote. A backslash before another character, or at
        // the end, stays.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

std::string Quote(std::string_view text, bool always, bool escape)
{
    // Escaping comes before enclosing, or the outer quotes would be escaped too.
    std::string out = escape ? Escape(text) : std::string(text);
    // An empty text holds no blank, so it gets its quotes only when always is set.
    if (always || out.find_first_of(" \t\r\n") != std::string::npos) {
        out = '"' + out + '"';
    }
    return out;
}

std::string Unquote(std::string_view text, bool escape)
{
    if (!text.empty() && text.front() == '"') {
        text.remove_prefix(1);
    }
    // Tested for emptiness again because a text of one single quote is already used up by the step
    // above. The two ends are handled independently, one quote each.
    if (!text.empty() && text.back() == '"') {
        text.remove_suffix(1);
    }
    return escape ? Unescape(text) : std::string(text);
}

} // namespace

// ---- Numbers from text

bool ToLong(const char* text, long* value)
{
    return StoreIfRead(text, value, ReadSignedLong);
}

bool ToLong(const std::string& text, long* value)
{
    return ToLong(text.c_str(), value);
}

// Gives 0 for null or unreadable text as well as for "0"; the form with a pointer tells them
// apart.
long ToLong(const char* text)
{
    long value = 0;
    return ToLong(text, &value) ? value : 0;
}

long ToLong(const std::string& text)
{
    return ToLong(text.c_str());
}

bool ToInt(const char* text, int* value)
{
    return StoreIfRead(text, value, ReadSignedInt);
}

bool ToInt(const std::string& text, int* value)
{
    return ToInt(text.c_str(), value);
}

int ToInt(const char* text)
{
    int value = 0;
    return ToInt(text, &value) ? value : 0;
}

int ToInt(const std::string& text)
{
    return ToInt(text.c_str());
}

bool ToShort(const char* text, short* value)
{
    return StoreIfRead(text, value, ReadShort);
}

bool ToShort(const std::string& text, short* value)
{
    return ToShort(text.c_str(), value);
}

short ToShort(const char* text)
{
    short value = 0;
    return ToShort(text, &value) ? value : 0;
}

short ToShort(const std::string& text)
{
    return ToShort(text.c_str());
}

bool ToDouble(const char* text, double* value)
{
    return StoreIfRead(text, value, ReadDouble);
}

bool ToDouble(const std::string& text, double* value)
{
    return ToDouble(text.c_str(), value);
}

double ToDouble(const char* text)
{
    double value = 0.0;
    return ToDouble(text, &value) ? value : 0.0;
}

double ToDouble(const std::string& text)
{
    return ToDouble(text.c_str());
}

// ---- Text from numbers

std::string ToString(long value, EStringFormat format)
{
    return IntegerToString(value, format);
}

std::string ToString(int value, EStringFormat format)
{
    return IntegerToString(value, format);
}

std::string ToString(short value, EStringFormat format)
{
    // The value is widened with its sign, so a short of -1 reads "0xFFFFFFFF" in the plain
    // hexadecimal form, not "0xFFFF".
    return IntegerToString(value, format);
}

std::string ToString(double value, EStringFormat format, int precision, EStringTruncateZero flags)
{
    const bool keepOne = (flags & StringTruncateZero1) != 0;
    const int requested = precision;
    double whole = 0.0;
    // With this flag a whole number gets its short form before it is written: 3.0 at precision 4
    // gives "3", or "3.0" when one zero is kept. A precision below 1 skips this step and the
    // trimming at the end.
    if (requested >= 1 && (flags & StringTruncateZeroInt) != 0 && std::modf(value, &whole) == 0.0) {
        precision = keepOne ? 1 : 0;
    }
    std::string text;
    if (format == StringFormatDec || ((format == StringFormatHex || format == StringFormatSignedHex) &&
                                      !std::isfinite(value))) {
        // Infinity and not-a-number have no hexadecimal digits; they read as in the decimal form.
        text = DecimalText(value, precision);
    } else if (format == StringFormatHex || format == StringFormatSignedHex) {
        text = HexText(value, format, precision);
    } else {
        return std::string();
    }
    if (requested >= 1 && (flags & StringTruncateZeroText) != 0) {
        // Works on the finished text, so it also shortens numbers that are not whole: 2.5 at
        // precision 3 goes from "2.500" to "2.5".
        TruncateZeros(text, keepOne);
    }
    return text;
}

// ---- Parsing

bool ParseString(const char* text, long& value)
{
    return ParseOne(text, 0, value);
}

bool ParseString(const std::string& text, long& value)
{
    return ParseOne(text.c_str(), 0, value);
}

// Reads in base 10 where ParseString detects the base: "010" gives 10 here and 8 there, and "0x10"
// gives 0 because reading stops at the "x".
bool ParseStringD(const char* text, long& value)
{
    return ParseOne(text, 10, value);
}

bool ParseStringD(const std::string& text, long& value)
{
    return ParseOne(text.c_str(), 10, value);
}

bool ParseString(const char* text, long& value0, long& value1)
{
    return ParseTwo(text, value0, value1);
}

bool ParseString(const std::string& text, long& value0, long& value1)
{
    return ParseTwo(text.c_str(), value0, value1);
}

bool ParseString(const char* text, std::pair<long, long>& values)
{
    // The members are written directly, so first may have changed even when the result is false.
    return ParseTwo(text, values.first, values.second);
}

bool ParseString(const std::string& text, std::pair<long, long>& values)
{
    return ParseTwo(text.c_str(), values.first, values.second);
}

bool ParseString(const char* text, std::vector<long>& values)
{
    return text != nullptr && ParseLongList(text, values);
}

bool ParseString(const std::string& text, std::vector<long>& values)
{
    return ParseLongList(text, values);
}

bool ParseString(const char* text, std::vector<unsigned char>& values)
{
    return text != nullptr && ParseHexBytes(text, values);
}

bool ParseString(const std::string& text, std::vector<unsigned char>& values)
{
    return ParseHexBytes(text, values);
}

bool ParseString(const char* text, std::vector<std::string>& values)
{
    if (text == nullptr) {
        return false;
    }
    ParseItems(text, values);
    // True even when no item was found; only a null text is a failure.
    return true;
}

bool ParseString(const std::string& text, std::vector<std::string>& values)
{
    ParseItems(text, values);
    return true;
}

bool ParseStringE(const char* text, std::vector<std::string>& values)
{
    return text != nullptr && ParseEscapedItems(text, values);
}

bool ParseStringE(const std::string& text, std::vector<std::string>& values)
{
    return ParseEscapedItems(text, values);
}

// ---- Comparing and cutting

int CompareString(const char* a, const char* b)
{
    return Compare(View(a), View(b));
}

int CompareString(const std::string& a, const std::string& b)
{
    return Compare(a, b);
}

int CompareStringN(const char* a, const char* b)
{
    return CompareN(View(a), View(b));
}

int CompareStringN(const std::string& a, const std::string& b)
{
    return CompareN(a, b);
}

long Clip(long value, long a, long b)
{
    // The bounds may come in either order, while std::clamp needs the lower one first: Clip(12,
    // 10, 0) gives 10.
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

std::string MidString(const char* text, long index, long count)
{
    return Mid(View(text), index, count);
}

std::string MidString(const std::string& text, long index, long count)
{
    return Mid(text, index, count);
}

std::string LeftString(const char* text, long count)
{
    // A span that starts at 0; a negative count gives an empty text.
    return Mid(View(text), 0, count);
}

std::string LeftString(const std::string& text, long count)
{
    return Mid(text, 0, count);
}

std::string RightString(const char* text, long count)
{
    return Right(View(text), count);
}

std::string RightString(const std::string& text, long count)
{
    return Right(text, count);
}

std::string ToLowerString(const char* text)
{
    return ToLower(View(text));
}

std::string ToLowerString(const std::string& text)
{
    return ToLower(text);
}

std::string ToUpperString(const char* text)
{
    return ToUpper(View(text));
}

std::string ToUpperString(const std::string& text)
{
    return ToUpper(text);
}

bool TrimString(const char* in, std::string& out)
{
    return Trim(View(in), out);
}

bool TrimString(const std::string& in, std::string& out)
{
    return Trim(in, out);
}

std::string TrimString(const char* text)
{
    std::string out;
    Trim(View(text), out);
    return out;
}

std::string TrimString(const std::string& text)
{
    std::string out;
    Trim(text, out);
    return out;
}

// ---- Replacing

bool ReplaceString(const char* in, const std::string& oldText, const std::string& newText, std::string& out)
{
    return Replace(View(in), oldText, newText, out);
}

bool ReplaceString(const std::string& in, const std::string& oldText, const std::string& newText,
                   std::string& out)
{
    return Replace(in, oldText, newText, out);
}

std::string ReplaceString(const char* in, const std::string& oldText, const std::string& newText)
{
    std::string out;
    // The flag can be dropped because Replace fills out with the unchanged text when nothing
    // matched.
    Replace(View(in), oldText, newText, out);
    return out;
}

std::string ReplaceString(const std::string& in, const std::string& oldText, const std::string& newText)
{
    std::string out;
    Replace(in, oldText, newText, out);
    return out;
}

bool ReplaceTextToXml(const char* in, std::string& out)
{
    return TextToXml(View(in), out);
}

bool ReplaceTextToXml(const std::string& in, std::string& out)
{
    return TextToXml(in, out);
}

std::string ReplaceTextToXml(const char* in)
{
    std::string out;
    TextToXml(View(in), out);
    return out;
}

std::string ReplaceTextToXml(const std::string& in)
{
    std::string out;
    TextToXml(in, out);
    return out;
}

bool ReplaceXmlToText(const char* in, std::string& out)
{
    return XmlToText(View(in), out);
}

bool ReplaceXmlToText(const std::string& in, std::string& out)
{
    return XmlToText(in, out);
}

std::string ReplaceXmlToText(const char* in)
{
    std::string out;
    XmlToText(View(in), out);
    return out;
}

std::string ReplaceXmlToText(const std::string& in)
{
    std::string out;
    XmlToText(in, out);
    return out;
}

std::string ReplaceToCR(const char* text)
{
    return ReplaceLineEnds(View(text), "\r");
}

std::string ReplaceToCR(const std::string& text)
{
    return ReplaceLineEnds(text, "\r");
}

std::string ReplaceToNL(const char* text)
{
    return ReplaceLineEnds(View(text), "\n");
}

std::string ReplaceToNL(const std::string& text)
{
    return ReplaceLineEnds(text, "\n");
}

// Applying this twice changes nothing more, since an existing CR LF is taken as one line end.
std::string ReplaceToCRLF(const char* text)
{
    return ReplaceLineEnds(View(text), "\r\n");
}

std::string ReplaceToCRLF(const std::string& text)
{
    return ReplaceLineEnds(text, "\r\n");
}

// ---- Quoting

std::string EscapeQuote(const char* text)
{
    return Escape(View(text));
}

std::string EscapeQuote(const std::string& text)
{
    return Escape(text);
}

std::string UnescapeQuote(const char* text)
{
    return Unescape(View(text));
}

std::string UnescapeQuote(const std::string& text)
{
    return Unescape(text);
}

std::string QuoteString(const char* text, bool always, bool escape)
{
    return Quote(View(text), always, escape);
}

std::string QuoteString(const std::string& text, bool always, bool escape)
{
    return Quote(text, always, escape);
}

std::string QuoteStringA(const char* text, bool escape)
{
    return Quote(View(text), true, escape);
}

std::string QuoteStringA(const std::string& text, bool escape)
{
    return Quote(text, true, escape);
}

std::string UnquoteString(const char* text, bool escape)
{
    return Unquote(View(text), escape);
}

std::string UnquoteString(const std::string& text, bool escape)
{
    return Unquote(text, escape);
}

// ---- Formatting

std::string FormatString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The text is built before va_end, which must run in this function before it returns.
    std::string text = FormatStringV(format, arguments);
    va_end(arguments);
    return text;
}

std::string FormatStringV(const char* format, va_list arguments)
{
    if (format == nullptr) {
        return std::string();
    }
    char buffer[kFormatStringLimit + 1];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    // vsnprintf returns the length the full text would have had, which may exceed the buffer, or a
    // negative number on an error. Clamping gives the cut text in the first case and an empty one
    // in the second.
    return std::string(buffer, static_cast<std::size_t>(std::clamp(length, 0, kFormatStringLimit)));
}

} // namespace KZ
