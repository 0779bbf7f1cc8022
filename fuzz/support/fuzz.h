// Seeded mutation runs. A target gives some valid inputs and a function that must survive any
// input; the checked build turns its memory faults into crashes.
//
//     Seeds UrlSeeds() { return {"http://example.com:80/a?b", "file:/c:/x"}; }
//
//     QZ_FUZZ_TARGET(Url, UrlSeeds) {
//         const qzURL url(input.c_str());
//     }
#pragma once

#include <string>
#include <vector>

namespace qz::fuzz {

using Seeds = std::vector<std::string>;

bool Register(const char* name, Seeds (*seeds)(), void (*function)(const std::string& input));

} // namespace qz::fuzz

/// The body that follows gets the bytes as `input`. What it logs is counted, not shown: an input
/// that logs more than a few messages fails, since bad input costs a message for each kind of
/// fault.
#define QZ_FUZZ_TARGET(name, seeds)                                                                \
    static void Fuzz##name(const std::string& input);                                              \
    static const bool kRegistered##name = qz::fuzz::Register(#name, seeds, Fuzz##name);            \
    static void Fuzz##name(const std::string& input)
