// Numbers that peers and URLs give as plain decimal digits.
#pragma once

#include <qz/core/defs.h>

#include <optional>
#include <string_view>

namespace qz {

/// The value of a text of decimal digits and nothing else (no sign, blank or base prefix), when it
/// is at most `most`.
inline std::optional<qzUint64> ParseDecimal(std::string_view digits, qzUint64 most) {
    constexpr qzUint64 kBase = 10;
    if (digits.empty())
        return std::nullopt;
    qzUint64 value = 0;
    for (const char ch : digits) {
        const qzUint64 digit = ch - '0';
        if (ch < '0' || ch > '9' || digit > most || value > (most - digit) / kBase)
            return std::nullopt;
        value = value * kBase + digit;
    }
    return value;
}

} // namespace qz
