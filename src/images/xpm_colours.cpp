/*
 * Turns a colour specification into an Rgb value. GetRGBFromName takes hexadecimal forms straight
 * from their digits; anything else is brought to one spelling by Normalise, compared with "none"
 * and looked up in kColours, with FindGrey as the fallback for numbered greys. The table search is
 * binary, so the order and spelling of the table must fit what Normalise produces. Nothing is kept
 * between calls.
 */
#include "images/xpm_colours.h"

#include <algorithm>
#include <string>

namespace qz {
namespace {

// `name` must be spelled as Normalise leaves it, in lower case, without blanks and with "gray", or
// it cannot be found. `value` has red in the highest of its three bytes, as in 0xFF0000 for "red".
struct NamedColour {
    std::string_view name;
    qzUint32 value;
};

// Sorted by name. Several values differ from those of X11 and of the colour database; pictures
// have been drawn against them, so they stay.
constexpr NamedColour kColours[] = {
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aquamarine", 0x32BFC1},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F929E},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7256},
    {"cornflowerblue", 0x222298},
    {"cornsilk", 0xFFF8DC},
    {"cyan", 0x00FFFF},
    {"darkgoldenrod", 0xB8860B},
    {"darkgreen", 0x00562D},
    {"darkkhaki", 0xBDB76B},
    {"darkolivegreen", 0x55562F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x8B208B},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x384B66},
    {"darkslategray", 0x2F4F4F},
    {"darkturquoise", 0x00A6A6},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x545454},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0x8E2323},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x509F69},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xDAAA00},
    {"goldenrod", 0xEFDF84},
    {"gray", 0x7E7E7E},
    {"green", 0x00FF00},
    {"greenyellow", 0xADFF2F},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0x6B3939},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xB3B37E},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xB0E2FF},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrod", 0xEEDD82},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xA8A8A8},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslateblue", 0x8470FF},
    {"lightslategray", 0x778899},
    {"lightsteelblue", 0x7C98D3},
    {"lightyellow", 0xFFFFE0},
    {"limegreen", 0x00AF14},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x8F0052},
    {"mediumaquamarine", 0x00938F},
    {"mediumblue", 0x3232CC},
    {"mediumforestgreen", 0x32814B},
    {"mediumgoldenrod", 0xD1C166},
    {"mediumorchid", 0xBD52BD},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x347766},
    {"mediumslateblue", 0x6A6A8D},
    {"mediumspringgreen", 0x238E23},
    {"mediumturquoise", 0x00D2D2},
    {"mediumvioletred", 0xD52079},
    {"midnightblue", 0x2F2F64},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x232375},
    {"navyblue", 0x232375},
    {"oldlace", 0xFDF5E6},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFF8700},
    {"orangered", 0xFF4500},
    {"orchid", 0xEF84EF},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x73DE78},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFB5C5},
    {"plum", 0xC5489B},
    {"powderblue", 0xB0E0E6},
    {"purple", 0xA020F0},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xE9967A},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x529584},
    {"seashell", 0xFFF5EE},
    {"sienna", 0x96522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x729FFF},
    {"slateblue", 0x7E88AB},
    {"slategray", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x41AC41},
    {"steelblue", 0x5470AA},
    {"tan", 0xDEB887},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"transparent", 0x000001},
    {"turquoise", 0x19CCDF},
    {"violet", 0x9C3ECE},
    {"violetred", 0xF33E96},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x32D838},
};

// No character is rejected.
qzUint8 ParseHexadecimal(unsigned char high, unsigned char low) {
    // Lower case is tested first because its codes lie above upper case, which lies above the
    // digits. "7f" gives 7 * 16 + 15 = 127. Other characters yield a number too: 'G' counts as 16,
    // so "GG" makes 272, of which the cast keeps 16.
    const auto value = [](int c) {
        return c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0';
    };
    return static_cast<qzUint8>(value(high) * 16 + value(low));
}

// "Dark Slate Grey" becomes "darkslategray". Only the space character is dropped, so a tab inside
// a name stays and the lookup fails.
std::string Normalise(std::string_view specification) {
    std::string name;
    for (const char c : specification) {
        if (c != ' ')
            name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // Both spellings have four letters, so a number behind them survives: "grey50" becomes
    // "gray50".
    if (const size_t grey = name.find("grey"); grey != name.npos)
        name.replace(grey, 4, "gray");
    return name;
}

// "gray0" to "gray100".
std::optional<Rgb> FindGrey(std::string_view name) {
    // Past this test the name has at least four characters, so substr(4) cannot throw. Plain
    // "gray" leaves an empty rest that equals no number; its value comes from the table.
    if (name.substr(0, 4) != "gray")
        return std::nullopt;
    // Comparing with the printed number admits one spelling for each percentage: "gray7" matches,
    // "gray07" and "gray101" do not.
    for (int percent = 0; percent <= 100; ++percent) {
        if (name.substr(4) != std::to_string(percent))
            continue;
        // Adding 50 before the division rounds halves up: 10 percent gives 2600 / 100 = 26. The
        // exact levels for 50 and 90 are 127.5 and 229.5; with nothing added they become 127 and
        // 229.
        const bool roundsDown = percent == 50 || percent == 90;
        const auto level = static_cast<qzUint8>((percent * 255 + (roundsDown ? 0 : 50)) / 100);
        return Rgb{level, level, level};
    }
    return std::nullopt;
}

std::optional<Rgb> FindByName(std::string_view name) {
    // Finds the first entry not less than `name`, which works only while the table is sorted. That
    // may be the end or merely the next larger name, hence both tests before the value is used.
    const NamedColour* found =
        std::partition_point(std::begin(kColours), std::end(kColours),
                             [name](const NamedColour& colour) { return colour.name < name; });
    if (found != std::end(kColours) && found->name == name)
        return Rgb::FromKey(found->value);
    return FindGrey(name);
}

} // namespace

// `colour` is written only when a value is found, so a caller can put a fallback there first, as
// ReadColours does with magenta.
bool GetRGBFromName(std::string_view specification, bool& isNone, Rgb& colour) {
    isNone = false;
    // One to four digits a channel, of which the first two count; a single digit stands for
    // itself twice, so that #FFF is white.
    const size_t size = specification.size();
    // The length is tested first, so an empty specification never reaches specification[0]. A "#"
    // with another length, such as "#12345", is treated as a name and not found.
    if ((size == 4 || size == 7 || size == 10 || size == 13) && specification[0] == '#') {
        // With 13 characters there are 12 / 3 = 4 digits a channel, so "#1234567890AB" is read at
        // 1, 5 and 9 and gives 0x12, 0x56 and 0x90.
        const size_t digits = (size - 1) / 3;
        const auto channel = [&](size_t i) {
            const char high = specification[1 + i * digits];
            return ParseHexadecimal(high, digits == 1 ? high : specification[2 + i * digits]);
        };
        colour = {channel(0), channel(1), channel(2)};
        return true;
    }

    const std::string name = Normalise(specification);
    isNone = name == "none";
    const std::optional<Rgb> found = FindByName(name);
    if (found)
        colour = *found;
    return isNone || found;
}

} // namespace qz
