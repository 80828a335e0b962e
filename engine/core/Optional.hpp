#pragma once
// Optional: a value that may be absent. Reading an absent value is a
// programming error and throws bad_optional_access.

#include "engine/core/Format.hpp"
#include "engine/core/String.hpp"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace sorv {

class bad_optional_access : public std::logic_error
{
public:
    bad_optional_access() : std::logic_error("bad Optional access") {}
};

template <class T> class Optional
{
public:
    Optional() noexcept {}
    Optional(const T& value) { engage(value); }
    Optional(T&& value) { engage(std::move(value)); }

    Optional(const Optional& other)
    {
        if (other.m_hasValue)
        {
            engage(other.m_value);
        }
    }
    Optional(Optional&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
    {
        if (other.m_hasValue)
        {
            engage(std::move(other.m_value));
        }
    }
    ~Optional() { reset(); }

    Optional& operator=(const Optional& other)
    {
        if (other.m_hasValue)
        {
            *this = other.m_value;
        }
        else
        {
            reset();
        }
        return *this;
    }
    Optional&
    operator=(Optional&& other) noexcept(std::is_nothrow_move_constructible_v<T>&& std::is_nothrow_move_assignable_v<T>)
    {
        if (other.m_hasValue)
        {
            *this = std::move(other.m_value);
        }
        else
        {
            reset();
        }
        return *this;
    }

    // An empty Optional constructs the value; an engaged one assigns to it.
    Optional& operator=(const T& value)
    {
        if (m_hasValue)
        {
            m_value = value;
        }
        else
        {
            engage(value);
        }
        return *this;
    }
    Optional& operator=(T&& value)
    {
        if (m_hasValue)
        {
            m_value = std::move(value);
        }
        else
        {
            engage(std::move(value));
        }
        return *this;
    }

    bool hasValue() const noexcept { return m_hasValue; }

    T& value()
    {
        if (!m_hasValue)
        {
            throw bad_optional_access();
        }
        return m_value;
    }
    const T& value() const
    {
        if (!m_hasValue)
        {
            throw bad_optional_access();
        }
        return m_value;
    }

    void reset() noexcept
    {
        if (m_hasValue)
        {
            std::destroy_at(&m_value);
            m_hasValue = false;
        }
    }

    // Two empty Optionals are equal; an empty one equals no engaged one.
    friend bool operator==(const Optional& a, const Optional& b)
    {
        if (a.m_hasValue != b.m_hasValue)
        {
            return false;
        }
        return !a.m_hasValue || a.m_value == b.m_value;
    }

private:
    template <class U> void engage(U&& value)
    {
        std::construct_at(&m_value, std::forward<U>(value));
        m_hasValue = true;
    }

    // The flag comes first; no T exists while it is false.
    bool m_hasValue = false;
    union
    {
        T m_value;
    };
};

// "Optional " and the text of the value, or "none".
template <class T> String Format(const Optional<T>& value)
{
    if (!value.hasValue())
    {
        return u"none";
    }
    return u"Optional " + Format(value.value());
}

} // namespace sorv
