// How a reader of damaged input keeps its messages few.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

/// The kinds of fault that one reading of one file has told of, so that damaged input costs a
/// message for each kind of fault, never one for each line, pixel or byte. A kind is whatever
/// names it without the place: a message's format, the module that gives it.
class FaultReport {
public:
    /// Beyond this many kinds a file is damaged throughout, and the first ones have said so.
    static constexpr size_t kMostKinds = 16;

    /// True the first time that a kind is named, unless kMostKinds kinds have been already.
    bool IsFirst(std::string_view kind) {
        if (m_kinds.size() >= kMostKinds ||
            std::find(m_kinds.begin(), m_kinds.end(), kind) != m_kinds.end())
            return false;
        m_kinds.emplace_back(kind);
        return true;
    }

private:
    std::vector<std::string> m_kinds;
};

} // namespace qz
