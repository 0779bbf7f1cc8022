// A plug-in that uses strings for the program that loads it.
#include <qz/core/string.h>

#include <string>
#include <vector>

/// Makes and releases strings of every small length on the calling thread; true when each held
/// its text.
extern "C" __declspec(dllexport) bool UseStrings() {
    bool right = true;
    std::vector<qzString> strings;
    for (unsigned length = 0; length < 300; ++length)
        strings.push_back(qzString::Format("%s", std::string(length, 'q').c_str()));
    for (unsigned length = 0; length < 300; ++length) {
        strings[length] += 'r';
        right = right && strings[length].View() == std::string(length, 'q') + 'r';
    }
    return right;
}
