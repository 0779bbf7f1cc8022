/// \file
/// 64-bit integers as value classes.
#pragma once

#include <qz/core/string.h>

/// The arithmetic that the signed and the unsigned class share. It wraps around on overflow.
template <typename Self, typename Value, typename High>
class qzLongLongArithmetic {
public:
    // Not explicit, so the operators below can return a bare `Value` and callers can mix in plain
    // integers: `x + 1` and `1 + x` both convert.
    constexpr qzLongLongArithmetic(Value value = 0) : m_value(value) {}
    // A negative `high` sign-extends in the cast, and the shift drops the extra bits: -1 and
    // 0xFFFFFFFE give -2.
    constexpr qzLongLongArithmetic(High high, unsigned long low)
        : m_value(static_cast<Value>(static_cast<qzUint64>(high) << 32 | low)) {}

    constexpr Value GetValue() const { return m_value; }
    // For a signed value the shift keeps the sign, so -2 yields -1 here and 0xFFFFFFFE from
    // GetLo(), the pair that the constructor turns back into -2.
    constexpr High GetHi() const { return static_cast<High>(m_value >> 32); }
    constexpr unsigned long GetLo() const { return static_cast<unsigned long>(m_value); }

    // clang-format off
    friend Self operator+(Self a, Self b) { return Self(a.Bits() + b.Bits()); }
    // Computed on the unsigned bits because overflow in signed arithmetic would be undefined; 0 -
    // 1 gives all ones, which reads as -1 in the signed class.
    friend Self operator-(Self a, Self b) { return Self(a.Bits() - b.Bits()); }
    friend Self operator*(Self a, Self b) { return Self(a.Bits() * b.Bits()); }
    // Works on `Value`, since the sign changes the quotient: -7 / 2 is -3, remainder -1. `b` must
    // not be 0, nor -1 when `a` is the lowest signed value.
    friend Self operator/(Self a, Self b) { return a.m_value / b.m_value; }
    friend Self operator%(Self a, Self b) { return a.m_value % b.m_value; }
    friend Self operator&(Self a, Self b) { return a.m_value & b.m_value; }
    friend Self operator|(Self a, Self b) { return a.m_value | b.m_value; }
    friend Self operator^(Self a, Self b) { return a.m_value ^ b.m_value; }
    // `shift` must lie between 0 and 63, here and in the right shift.
    friend Self operator<<(Self a, int shift) { return Self(a.Bits() << shift); }
    // Shifts `Value` rather than the bits, so a negative number keeps its sign: -8 >> 1 is -4.
    friend Self operator>>(Self a, int shift) { return a.m_value >> shift; }
    // The lowest signed value has no positive counterpart and comes back unchanged.
    friend Self operator-(Self a) { return Self(-a.Bits()); }
    friend Self operator~(Self a) { return ~a.m_value; }

    friend Self& operator+=(Self& a, Self b) { return a = a + b; }
    friend Self& operator-=(Self& a, Self b) { return a = a - b; }
    friend Self& operator*=(Self& a, Self b) { return a = a * b; }
    friend Self& operator/=(Self& a, Self b) { return a = a / b; }
    friend Self& operator%=(Self& a, Self b) { return a = a % b; }
    friend Self& operator&=(Self& a, Self b) { return a = a & b; }
    friend Self& operator|=(Self& a, Self b) { return a = a | b; }
    friend Self& operator^=(Self& a, Self b) { return a = a ^ b; }
    friend Self& operator<<=(Self& a, int shift) { return a = a << shift; }
    friend Self& operator>>=(Self& a, int shift) { return a = a >> shift; }
    friend Self& operator++(Self& a) { return a += 1; }
    friend Self& operator--(Self& a) { return a -= 1; }
    // Recovers the old value by undoing the step, which holds even at the maximum because both
    // steps wrap.
    friend Self operator++(Self& a, int) { return ++a - 1; }
    friend Self operator--(Self& a, int) { return --a + 1; }

    friend bool operator==(Self a, Self b) { return a.m_value == b.m_value; }
    friend bool operator!=(Self a, Self b) { return a.m_value != b.m_value; }
    // Ordering needs `Value`: by its bits, -1 would exceed every positive number.
    friend bool operator< (Self a, Self b) { return a.m_value < b.m_value; }
    friend bool operator<=(Self a, Self b) { return a.m_value <= b.m_value; }
    friend bool operator> (Self a, Self b) { return a.m_value > b.m_value; }
    friend bool operator>=(Self a, Self b) { return a.m_value >= b.m_value; }
    // clang-format on

private:
    constexpr qzUint64 Bits() const { return static_cast<qzUint64>(m_value); }

    Value m_value;
};

class QZ_API qzLongLongNative : public qzLongLongArithmetic<qzLongLongNative, qzInt64, long> {
public:
    using qzLongLongArithmetic::qzLongLongArithmetic;

    /// The eight bytes, most significant first, in a buffer that the next call overwrites.
    const unsigned char* asArray() const;
    qzString ToString() const;
};

// Here the top bit counts as magnitude, so right shifts fill with zeros and all ones is the
// largest value.
class QZ_API qzULongLongNative
    : public qzLongLongArithmetic<qzULongLongNative, qzUint64, unsigned long> {
public:
    using qzLongLongArithmetic::qzLongLongArithmetic;

    /// The eight bytes, most significant first, in a buffer that the next call overwrites.
    const unsigned char* asArray() const;
    qzString ToString() const;
};

using qzLongLong = qzLongLongNative;
using qzULongLong = qzULongLongNative;
