#pragma once
// String: the engine's UTF-16 text with value semantics. Lengths and
// positions are in code units; comparisons are ordinal; nothing depends on
// the locale.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"

#include <compare>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace sorv {

// A non-owning slice of UTF-16 text, valid while the text it points into lives.
using StringView = std::u16string_view;

class String
{
public:
    using value_type = char16_t;
    using size_type = std::size_t;
    using iterator = std::u16string::iterator;
    using const_iterator = std::u16string::const_iterator;
    static constexpr size_type npos = std::u16string::npos;

    String() = default;
    String(const char16_t* text) : m_text(text ? text : u"") {}
    String(const char16_t* text, size_type length) : m_text(text, length) {}
    String(size_type count, char16_t unit) : m_text(count, unit) {}
    String(std::u16string text) : m_text(std::move(text)) {}
    explicit String(StringView text) : m_text(text) {}

    operator StringView() const noexcept { return m_text; }
    const std::u16string& str() const noexcept { return m_text; }
    std::u16string& str() noexcept { return m_text; }

    size_type size() const noexcept { return m_text.size(); }
    size_type length() const noexcept { return m_text.size(); }
    bool isEmpty() const noexcept { return m_text.empty(); }
    bool empty() const noexcept { return m_text.empty(); }
    const char16_t* data() const noexcept { return m_text.data(); }
    char16_t* data() noexcept { return m_text.data(); }
    const char16_t* c_str() const noexcept { return m_text.c_str(); }

    char16_t& operator[](size_type i) { return m_text[i]; }
    const char16_t& operator[](size_type i) const { return m_text[i]; }
    char16_t front() const { return m_text.front(); }
    char16_t back() const { return m_text.back(); }

    iterator begin() noexcept { return m_text.begin(); }
    iterator end() noexcept { return m_text.end(); }
    const_iterator begin() const noexcept { return m_text.begin(); }
    const_iterator end() const noexcept { return m_text.end(); }

    void reserve(size_type n) { m_text.reserve(n); }
    void resize(size_type n, char16_t unit = u'\0') { m_text.resize(n, unit); }
    void clear() noexcept { m_text.clear(); }
    void push_back(char16_t unit) { m_text.push_back(unit); }
    void pop_back() { m_text.pop_back(); }
    String& append(StringView text)
    {
        m_text.append(text);
        return *this;
    }
    String& append(size_type count, char16_t unit)
    {
        m_text.append(count, unit);
        return *this;
    }
    String& operator+=(const String& text)
    {
        m_text += text.m_text;
        return *this;
    }
    String& operator+=(StringView text)
    {
        m_text += text;
        return *this;
    }
    String& operator+=(const char16_t* text)
    {
        m_text += text;
        return *this;
    }
    String& operator+=(char16_t unit)
    {
        m_text += unit;
        return *this;
    }

    size_type indexOf(StringView text, size_type from = 0) const noexcept { return m_text.find(text, from); }
    size_type indexOf(char16_t unit, size_type from = 0) const noexcept { return m_text.find(unit, from); }
    size_type lastIndexOf(char16_t unit) const noexcept { return m_text.rfind(unit); }
    bool includes(StringView text) const noexcept { return m_text.find(text) != npos; }
    bool includes(char16_t unit) const noexcept { return m_text.find(unit) != npos; }

    // Count code units from pos; all the rest when count is omitted or too large.
    String substr(size_type pos = 0, size_type count = npos) const { return String(m_text.substr(pos, count)); }

    bool startsWith(StringView prefix) const noexcept;
    bool endsWith(StringView suffix) const noexcept;

    // Only "A".."Z" and "a".."z" change; every other code unit is copied.
    String lowercased() const;
    String uppercased() const;
    // Drops leading and trailing U+0000..U+0020 and U+007F..U+009F.
    String trimmed() const;
    // n separators give n + 1 elements; the empty text gives none.
    Array<String> split(char16_t separator) const;
    // Every non-overlapping occurrence, scanned left to right.
    String replaced(StringView from, StringView to) const;
    String replaced(char16_t from, char16_t to) const;
    String withoutMatching(const std::function<bool(char16_t)>& predicate) const;
    String xmlEscaped() const;
    String paddedLeft(size_type width, char16_t fill) const;

    // Bytes for a library that takes a narrow file name (UTF-8 here).
    std::string narrow() const;

    friend bool operator==(const String& a, const String& b) noexcept { return a.m_text == b.m_text; }
    friend bool operator==(const String& a, StringView b) noexcept { return StringView(a.m_text) == b; }
    friend bool operator==(const String& a, const char16_t* b) noexcept
    {
        return StringView(a.m_text) == StringView(b);
    }
    friend std::strong_ordering operator<=>(const String& a, const String& b) noexcept
    {
        return a.m_text.compare(b.m_text) <=> 0;
    }

private:
    std::u16string m_text;
};

String operator+(const String& a, const String& b);
String operator+(const String& a, const char16_t* b);
String operator+(const char16_t* a, const String& b);
String operator+(const String& a, char16_t b);
String operator+(char16_t a, const String& b);
String operator+(const String& a, StringView b);

// Writes the code units, one by one, to a wide stream.
std::wostream& operator<<(std::wostream& os, const String& text);

// UTF-8 bytes of the whole text; unpaired surrogates become U+FFFD.
std::string ToUTF8(StringView text);
// Text from UTF-8 bytes; each invalid sequence becomes U+FFFD.
String FromUTF8(std::string_view bytes);
// Text from bytes in the ANSI code page (CP932).
String Widen(std::string_view bytes);
// Bytes in the ANSI code page (CP932); what it cannot hold becomes "?".
std::string ToANSI(StringView text);
// One byte per code unit: the unit's low 8 bits.
std::string ToLatin1(const char16_t* text, std::size_t length);
// One code unit per byte.
String FromLatin1(std::string_view bytes);

// Digits of the value in radix 2..36 (lower-case letters). Radix 10 writes
// a "-" for negatives, other radixes the 32-bit two's-complement pattern.
String ToString(int32 value, int32 radix);
String ToString(uint8 value, int32 radix);

// strtol with base 0 on UTF-16, clamped to the int32 range; no digits gives 0.
int32 ParseInt(StringView text);

} // namespace sorv

template <> struct std::hash<sorv::String>
{
    std::size_t operator()(const sorv::String& text) const noexcept { return std::hash<std::u16string>{}(text.str()); }
};
