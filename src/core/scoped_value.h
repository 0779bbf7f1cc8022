#pragma once

#include <utility>

namespace qz {

/// Gives a variable another value for a scope. The variable must outlive the scope, so this is
/// not for the members of a window that an event handler may destroy meanwhile.
template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, T value)
        : m_variable(variable), m_old(std::exchange(variable, std::move(value))) {}
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { m_variable = std::move(m_old); }

private:
    T& m_variable;
    T m_old;
};

} // namespace qz
