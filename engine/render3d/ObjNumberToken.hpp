#pragma once
// Whether a token of a "v", "vn" or "vt" line is a number as OBJ writes
// them: a sign, digits with an optional fraction (or a fraction alone), an
// optional exponent. Fed a character at a time, so a token may span reads.

namespace sorv {

class ObjNumberToken
{
public:
    void add(char c)
    {
        const bool digit = c >= '0' && c <= '9';
        const bool sign = c == '+' || c == '-';
        const bool exponent = c == 'e' || c == 'E';
        switch (m_state)
        {
        case State::Start:
            m_state = sign ? State::Sign : digit ? State::Whole : c == '.' ? State::LeadingDot : State::Bad;
            break;
        case State::Sign:
            m_state = digit ? State::Whole : c == '.' ? State::LeadingDot : State::Bad;
            break;
        case State::Whole:
            m_state = digit ? State::Whole : c == '.' ? State::Fraction : exponent ? State::Exponent : State::Bad;
            break;
        case State::LeadingDot:
            m_state = digit ? State::Fraction : State::Bad;
            break;
        case State::Fraction:
            m_state = digit ? State::Fraction : exponent ? State::Exponent : State::Bad;
            break;
        case State::Exponent:
            m_state = sign ? State::ExponentSign : digit ? State::ExponentDigits : State::Bad;
            break;
        case State::ExponentSign:
        case State::ExponentDigits:
            m_state = digit ? State::ExponentDigits : State::Bad;
            break;
        case State::Bad:
            break;
        }
    }

    // Nothing added yet.
    bool empty() const { return m_state == State::Start; }
    bool isNumber() const
    {
        return m_state == State::Whole || m_state == State::Fraction || m_state == State::ExponentDigits;
    }
    void reset() { m_state = State::Start; }

private:
    enum class State
    {
        Start,
        Sign,
        Whole,
        LeadingDot,
        Fraction,
        Exponent,
        ExponentSign,
        ExponentDigits,
        Bad,
    };
    State m_state = State::Start;
};

} // namespace sorv
