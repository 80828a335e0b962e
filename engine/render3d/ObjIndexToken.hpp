#pragma once
// One number of a face ("f") line's corner ("v", "v/vt", "v//vn",
// "v/vt/vn") as the parser reads it: an optional sign, then digits up to
// the first other character. The parser's int wraps a value past its range
// (4294967295 becomes -1, a relative index naming the last vertex), so such
// a value is to be read as the end of the int's range instead, which names
// no vertex and is dropped as out of range. Fed a character at a time, so
// a number may span reads.

#include <cstdint>
#include <string_view>

namespace sorv {

class ObjIndexToken
{
public:
    enum class Step
    {
        Keep,
        // The first digit that is not a leading zero: where a rewrite starts.
        FirstSignificantDigit,
        // The value has just left the range: from the first significant
        // digit, limitDigits() takes the place of the digits read.
        LeftTheRange,
        // A digit after the value left the range: it must stop the number.
        PastTheRange,
    };

    Step add(char c)
    {
        const bool digit = c >= '0' && c <= '9';
        if (m_state == State::Start && (c == '+' || c == '-'))
        {
            m_negative = c == '-';
            m_state = State::Digits;
            return Step::Keep;
        }
        if (m_state == State::Start)
        {
            m_state = State::Digits;
        }
        if (!digit || m_state == State::Done)
        {
            // The parser's number ends at the first character that is no digit.
            m_state = State::Done;
            return Step::Keep;
        }
        if (m_state == State::Outside)
        {
            return Step::PastTheRange;
        }
        // Leading zeros add nothing: the value stays 0 until the first
        // significant digit.
        const bool first = m_value == 0;
        if (c == '0' && first)
        {
            return Step::Keep;
        }
        m_value = m_value * 10 + static_cast<std::uint64_t>(c - '0');
        if (m_value > Largest + 1 || (!m_negative && m_value > Largest))
        {
            m_state = State::Outside;
            return Step::LeftTheRange;
        }
        return first ? Step::FirstSignificantDigit : Step::Keep;
    }

    // Ten digits that read as the end of the range on this number's side.
    std::string_view limitDigits() const { return m_negative ? "2147483648" : "2147483647"; }

    // Digits that may yet leave the range have been read: the number must
    // reach the parser whole, from its first significant digit.
    bool undecided() const { return m_state == State::Digits && m_value > 0; }

    // The digits from the first significant one are to be fed again.
    void restartDigits() { m_value = 0; }

    void reset() { *this = ObjIndexToken(); }

private:
    static constexpr std::uint64_t Largest = 2147483647;

    enum class State
    {
        Start,
        Digits,
        Outside,
        Done,
    };
    State m_state = State::Start;
    bool m_negative = false;
    std::uint64_t m_value = 0;
};

} // namespace sorv
