/*
 * Combines a stack of transforms and maps the mouse's raw client positions through the inverse of
 * the result. ApplyCursorTransform stores a matrix with its inverse and then recomputes the
 * positions, which stay finite even for extreme matrices.
 */
#include "engine/window/CursorTransform.hpp"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace sorv {

namespace {

bool SameBits(const Mat3x2& a, const Mat3x2& b)
{
    // Comparing bytes lets a matrix that holds NaN match itself.
    return std::memcmp(&a, &b, sizeof(Mat3x2)) == 0;
}

bool AllFinite(const Mat3x2& m)
{
    return std::isfinite(m._11) && std::isfinite(m._12) && std::isfinite(m._21) && std::isfinite(m._22) &&
           std::isfinite(m._31) && std::isfinite(m._32);
}

// An overflowing product saturates; NaN (infinities cancelling) reads 0.
float Saturated(float v)
{
    if (std::isnan(v))
    {
        return 0.0f;
    }
    return std::fmax(-FLT_MAX, std::fmin(v, FLT_MAX));
}

Vec2 Mapped(const Point& p, const Mat3x2& m)
{
    const float x = static_cast<float>(p.x);
    const float y = static_cast<float>(p.y);
    return {Saturated(x * m._11 + y * m._21 + m._31), Saturated(x * m._12 + y * m._22 + m._32)};
}

int32 Truncated(double v)
{
    constexpr double low = std::numeric_limits<int32>::min();
    constexpr double high = std::numeric_limits<int32>::max();
    // Clamped before the cast, since casting a value outside int32 is undefined; -1.7 becomes -1.
    return static_cast<int32>(std::trunc(std::fmax(low, std::fmin(v, high))));
}

Point Truncated(const Vec2& v)
{
    return {Truncated(v.x), Truncated(v.y)};
}

} // namespace

const Mat3x2& TransformStack::push(const Mat3x2& m)
{
    m_stack.push_back(m);
    // The newest matrix multiplies on the right, so the order of pushes matters.
    m_combined = m_combined * m;
    return m_combined;
}

const Mat3x2& TransformStack::pop()
{
    if (!m_stack.empty())
    {
        m_stack.pop_back();
        // Rebuilt from what remains, not by an inverse, which a collapsing matrix lacks.
        m_combined = Mat3x2::Identity();
        for (const Mat3x2& m : m_stack)
        {
            m_combined = m_combined * m;
        }
    }
    return m_combined;
}

const Mat3x2& TransformStack::set(const Mat3x2& m)
{
    // With the stack empty, a pop() right after this leaves m in force.
    m_stack.clear();
    m_combined = m;
    return m_combined;
}

Mat3x2 CursorInverse(const Mat3x2& m)
{
    const float d = m._11 * m._22 - m._12 * m._21;
    // Also rejects subnormal, infinite and NaN determinants.
    if (!std::isnormal(d))
    {
        return Mat3x2::Identity();
    }
    Mat3x2 inverse;
    inverse._11 = m._22 / d;
    inverse._12 = -m._12 / d;
    inverse._21 = -m._21 / d;
    inverse._22 = m._11 / d;
    // Scale 2 with offset (10, 20) has d = 4 and inverse offset (-5, -10), so (30, 40) maps to
    // (10, 10).
    inverse._31 = (m._21 * m._32 - m._22 * m._31) / d;
    inverse._32 = (m._12 * m._31 - m._11 * m._32) / d;
    return AllFinite(inverse) ? inverse : Mat3x2::Identity();
}

void MapCursorPositions(MouseState& mouse)
{
    mouse.posF = Mapped(mouse.rawClientPos, mouse.inverseTransform);
    mouse.pos = Truncated(mouse.posF);
    mouse.previousPosF = Mapped(mouse.previousRawClientPos, mouse.inverseTransform);
    mouse.previousPos = Truncated(mouse.previousPosF);
    mouse.midPosF = Mapped(mouse.midRawClientPos, mouse.inverseTransform);
    mouse.midPos = Truncated(mouse.midPosF);
}

void ApplyCursorTransform(MouseState& mouse, const Mat3x2& m)
{
    if (SameBits(m, mouse.transform))
    {
        return;
    }
    mouse.transform = m;
    mouse.inverseTransform = CursorInverse(m);
    MapCursorPositions(mouse);
}

} // namespace sorv
