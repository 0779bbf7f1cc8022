#include <qz/streams/memory_stream.h>
#include <qz/system/file_config.h>

#include "support/bench.h"
#include "support/files.h"

using namespace qz::bench;

namespace {

/// Digits, or the same letters above 127 of a code page's script, such as Cyrillic in 1251.
std::string Spell(unsigned number, bool plain) {
    std::string name = std::to_string(number);
    if (!plain) {
        for (char& digit : name)
            digit = static_cast<char>(0xE0 + (digit - '0'));
    }
    return name;
}

/// The names are scattered, as the worst order for a sorted container.
std::string MakeSettings(unsigned entries, unsigned entriesPerGroup, bool plain = true) {
    std::string text;
    for (unsigned i = 0; i < entries; ++i) {
        const std::string name = Spell(i * 2654435761u, plain);
        if (i % entriesPerGroup == 0)
            text += "[group" + name + "]\r\n";
        text += "key" + name + "=some value\r\n";
    }
    return text;
}

void CompareLoads(const char* name, unsigned entriesPerGroup, bool plain = true,
                  double target = 4.5) {
    const qz::test::TempFolder folder;
    const auto loading = [&](const char* file, unsigned entries) {
        return [path = folder.Write(file, MakeSettings(entries, entriesPerGroup, plain))] {
            Keep(qzFileConfig("", "", path.c_str(), "", 0));
        };
    };
    Compare(name, target, loading("large.ini", 40000), loading("small.ini", 10000));
}

/// A header of `depth` groups, each inside the one before, whose outermost group is renamed, so
/// that the header is written again.
void RenameDeepGroups(unsigned depth) {
    std::string header = "[";
    for (unsigned i = 0; i < depth; ++i)
        header += "g/";
    header += "]\n";
    qzMemoryInputStream stream(header.data(), static_cast<unsigned>(header.size()));
    qzFileConfig settings(stream);
    settings.RenameGroup("g", "renamed");
    Keep(settings);
}

} // namespace

QZ_BENCHMARK(FileConfigDeepGroups) {
    Compare(
        "Settings file, one header of nested groups, renamed: 40,000 groups against 10,000", 4.5,
        [] { RenameDeepGroups(40000); }, [] { RenameDeepGroups(10000); });
}

QZ_BENCHMARK(FileConfigLoad) {
    CompareLoads("Settings file, groups of 20: 40,000 entries against 10,000", 20);
    CompareLoads("Settings file, one group: 40,000 entries against 10,000", 40000, true, 4.3);
    // Their letters fold by the code page's table, as plain ones do.
    CompareLoads("Settings file, one group, names in another script: 40,000 against 10,000", 40000,
                 false, 5);
}
