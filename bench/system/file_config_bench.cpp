#include <qz/system/file_config.h>

#include "support/bench.h"
#include "support/files.h"

using namespace qz::bench;

namespace {

/// The names are scattered, as the worst order for a sorted container.
std::string MakeSettings(unsigned entries, unsigned entriesPerGroup) {
    std::string text;
    for (unsigned i = 0; i < entries; ++i) {
        const std::string name = std::to_string(i * 2654435761u);
        if (i % entriesPerGroup == 0)
            text += "[group" + name + "]\r\n";
        text += "key" + name + "=some value\r\n";
    }
    return text;
}

void CompareLoads(const char* name, unsigned entriesPerGroup) {
    const qz::test::TempFolder folder;
    const auto loading = [&](const char* file, unsigned entries) {
        return [path = folder.Write(file, MakeSettings(entries, entriesPerGroup))] {
            Keep(qzFileConfig("", "", path.c_str(), "", 0));
        };
    };
    Compare(name, 4.5, loading("large.ini", 40000), loading("small.ini", 10000));
}

} // namespace

QZ_BENCHMARK(FileConfigLoad) {
    CompareLoads("Settings file, groups of 20: 40,000 entries against 10,000", 20);
    CompareLoads("Settings file, one group: 40,000 entries against 10,000", 40000);
}
