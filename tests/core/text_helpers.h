#pragma once

#include <qz/core/string.h>

#include <string>
#include <vector>

namespace qz::test {

using Texts = std::vector<std::string>;

/// All the bytes, in a form that a failed expectation prints legibly.
inline std::string Text(const qzString& text) {
    return std::string(text.View());
}

template <typename Range>
Texts TextsOf(const Range& strings) {
    Texts texts;
    for (const auto& text : strings)
        texts.push_back(Text(text));
    return texts;
}

} // namespace qz::test
