#pragma once

#include <qz/streams/dir.h>
#include <qz/streams/memory_stream.h>

#include "support/files.h"
#include "support/log_capture.h"
#include "support/scoped_process_state.h"
#include "support/streams.h"

#include <qz/core/string_array.h>

#include <gtest/gtest.h>

namespace qz::test {

using Strings = std::vector<std::string>;

inline std::string Str(const qzString& text) {
    return std::string(text.View());
}

inline Strings ToStrings(const qzArrayString& array) {
    Strings strings;
    for (const qzString& text : array)
        strings.push_back(Str(text));
    return strings;
}

inline Strings Sorted(Strings strings) {
    std::sort(strings.begin(), strings.end());
    return strings;
}

inline std::string Contents(const qzMemoryOutputStream& stream) {
    std::string bytes(stream.GetSize(), '\0');
    stream.CopyTo(bytes.data(), stream.GetSize());
    return bytes;
}

/// Runs a test in an empty working directory of its own, with the log captured.
class InFolder : public testing::Test {
protected:
    qzString Path(const std::string& name) const { return folder.Path(name).c_str(); }

    Strings List(const char* spec = "", int flags = qzDIRFLAG_DEFAULT) const {
        const qzDir dir(folder.Path().c_str());
        Strings names;
        qzString name;
        for (bool more = dir.GetFirst(&name, spec, flags); more; more = dir.GetNext(&name))
            names.push_back(Str(name));
        return Sorted(names);
    }

    TempFolder folder;
    ScopedWorkingDirectory workingDirectory{folder.Path()};
    LogCapture log;
};

} // namespace qz::test
