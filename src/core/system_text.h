#pragma once

#include <qz/core/string.h>
#include <qz/win32.h>

#include <optional>
#include <string>

namespace qz {

/// The text from a Windows function of the kind that returns the length when the text fits, the
/// size it needs when not, and 0 on failure. `query` is called with a buffer and its size.
template <typename Query>
std::optional<qzString> QuerySystemText(Query query) {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD result = query(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (result == 0)
            return std::nullopt;
        if (result < buffer.size())
            return qzString(buffer.c_str());
        buffer.resize(size_t{result} + 1);
    }
}

} // namespace qz
