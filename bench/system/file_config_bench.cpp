#include <qz/streams/memory_stream.h>
#include <qz/system/file_config.h>

#include "support/bench.h"
#include "support/files.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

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

/// The plain 32-bit FNV-1a of `text`, going on from `hash`: a hash anyone can compute.
uint32_t Fnv(uint32_t hash, std::string_view text) {
    for (const char ch : text)
        hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    return hash;
}

/// 65,536 names of small letters that all have one FNV-1a hash, as a hostile file would hold:
/// sixteen pairs of blocks, each pair of one hash from where the blocks before it leave it, so
/// that every choice of one block from each pair gives the same hash.
std::vector<std::string> MakeCollidingNames() {
    std::vector<std::pair<std::string, std::string>> pairs;
    uint32_t hash = 2166136261u;
    for (int block = 0; block < 16; ++block) {
        std::unordered_map<uint32_t, std::string> seen;
        for (uint32_t counter = 0;; ++counter) {
            std::string text;
            for (uint32_t rest = counter * 2654435761u, i = 0; i < 7; ++i, rest /= 26)
                text += static_cast<char>('a' + rest % 26);
            const uint32_t after = Fnv(hash, text);
            const auto [found, added] = seen.try_emplace(after, text);
            if (!added && found->second != text) {
                pairs.emplace_back(found->second, text);
                hash = after;
                break;
            }
        }
    }
    std::vector<std::string> names(size_t{1} << pairs.size());
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t block = 0; block < pairs.size(); ++block)
            names[i] += i >> block & 1 ? pairs[block].second : pairs[block].first;
    }
    return names;
}

/// One group of names that a plain hash gives one value: reading them still takes linear time.
void CompareCollidingLoads() {
    const qz::test::TempFolder folder;
    const std::vector<std::string> names = MakeCollidingNames();
    const auto loading = [&](const char* file, size_t entries) {
        std::string text = "[group]\r\n";
        for (size_t i = 0; i < entries; ++i)
            text += names[i] + "=some value\r\n";
        return
            [path = folder.Write(file, text)] { Keep(qzFileConfig("", "", path.c_str(), "", 0)); };
    };
    Compare("Settings file, one group of names made to collide: 40,000 against 10,000", 4.5,
            loading("large.ini", 40000), loading("small.ini", 10000));
}

/// The time it takes to delete every entry of one group of `entries` that was read and listed:
/// by the names listed, or each as the list comes to it.
double DeleteAll(unsigned entries, bool whileListing) {
    std::string text = "[group]\n";
    for (unsigned i = 0; i < entries; ++i)
        text += "key" + std::to_string(i * 2654435761u) + "=some value\n";
    qzMemoryInputStream stream(text.data(), static_cast<unsigned>(text.size()));
    qzFileConfig settings(stream);
    settings.SetPath("/group");
    std::vector<qzString> names;
    qzString name;
    long index;
    for (bool more = settings.GetFirstEntry(name, index); more;
         more = settings.GetNextEntry(name, index))
        names.push_back(name);
    return Seconds([&] {
        if (!whileListing) {
            for (const qzString& listed : names)
                settings.DeleteEntry(listed, false);
            return;
        }
        for (bool more = settings.GetFirstEntry(name, index); more;
             more = settings.GetNextEntry(name, index)) {
            if (settings.DeleteEntry(name, false))
                --index;
        }
    });
}

/// The time it takes to delete, as they are listed, `groups` groups of one entry each.
double DeleteGroups(unsigned groups) {
    std::string text;
    for (unsigned i = 0; i < groups; ++i)
        text += "[group" + std::to_string(i * 2654435761u) + "]\nkey=some value\n";
    qzMemoryInputStream stream(text.data(), static_cast<unsigned>(text.size()));
    qzFileConfig settings(stream);
    qzString name;
    long index;
    return Seconds([&] {
        for (bool more = settings.GetFirstGroup(name, index); more;
             more = settings.GetNextGroup(name, index)) {
            if (settings.DeleteGroup(name))
                --index;
        }
    });
}

/// The time it takes to add `entries` entries to a group that was listed when it had one.
double AddAfterListing(unsigned entries) {
    const std::string text = "[group]\nfirst=some value\n";
    qzMemoryInputStream stream(text.data(), static_cast<unsigned>(text.size()));
    qzFileConfig settings(stream);
    settings.SetPath("/group");
    qzString name;
    long index;
    settings.GetFirstEntry(name, index);
    return Seconds([&] {
        for (unsigned i = 0; i < entries; ++i)
            settings.Write(("key" + std::to_string(i * 2654435761u)).c_str(), "some value");
        settings.GetFirstEntry(name, index);
    });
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

// Larger than the other rows. The names are deleted in their sorted order, which is not the
// order of memory, so each deletion reaches memory at random; at 40,000 against 10,000 the ratio
// shows more of the caches (the smaller side still fits them) than of the code.
QZ_BENCHMARK(FileConfigDeletes) {
    CompareTimed(
        "Settings file, one group listed, then every entry deleted: 160,000 against 40,000", 8,
        [] { return DeleteAll(160000, false); }, [] { return DeleteAll(40000, false); });
    CompareTimed(
        "Settings file, one group, every entry deleted as listed: 160,000 against 40,000", 8,
        [] { return DeleteAll(160000, true); }, [] { return DeleteAll(40000, true); });
    CompareTimed(
        "Settings file, every group deleted as listed: 160,000 groups against 40,000", 8,
        [] { return DeleteGroups(160000); }, [] { return DeleteGroups(40000); });
}

// The listing at the end sorts the names added, which are reached at random in memory, so this
// grows faster than reading does; a move of the whole list for each name added reads near 9.
QZ_BENCHMARK(FileConfigAdds) {
    CompareTimed(
        "Settings file, a listed group given entries, then listed: 40,000 against 10,000", 6.5,
        [] { return AddAfterListing(40000); }, [] { return AddAfterListing(10000); });
}

QZ_BENCHMARK(FileConfigLoad) {
    CompareLoads("Settings file, groups of 20: 40,000 entries against 10,000", 20);
    CompareLoads("Settings file, one group: 40,000 entries against 10,000", 40000, true, 4.3);
    // Their letters fold by the code page's table, as plain ones do.
    CompareLoads("Settings file, one group, names in another script: 40,000 against 10,000", 40000,
                 false, 5);
    CompareCollidingLoads();
}
