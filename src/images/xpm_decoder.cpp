/*
 * Builds a picture from XPM text, which comes as a stream of C source or as an array of strings in
 * memory. ReadFile loads the stream, strips the comments and cuts out the quoted strings; ReadData
 * is handed such strings. Both continue with ParseHeader and Decode, which maps each key to its
 * colour and then looks up the pixels. The map's keys are views into the strings, so these must
 * outlive decoding. Bad colours and pixels are reported but still leave a picture.
 */
#include <qz/images/xpm_decoder.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "core/checked_size.h"
#include "core/fault_report.h"
#include "images/codec_support.h"
#include "images/xpm_colours.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

using namespace qz;

namespace {

constexpr unsigned kMaxKeyLength = 63;
constexpr char kBlanks[] = " \t\n\v\f\r";
// In order of preference, as FindColourDefinition settles on the first one present. The blank
// belongs to the key and keeps "g " from matching in "g4 ".
constexpr std::string_view kVisualKeys[] = {"c ", "g ", "g4 ", "m ", "b ", "s "};
constexpr size_t kNowhere = std::string_view::npos;

struct Header {
    unsigned width = 0;
    unsigned height = 0;
    unsigned colours = 0;
    unsigned keyLength = 0;
};

/// Nothing for the colour None.
using qzXPMColourMap = std::unordered_map<std::string_view, std::optional<Rgb>>;

void ReportNotXpm() {
    qzLogError("XPM: Not XPM data!");
}

// Text after the four numbers is ignored. A key length above kMaxKeyLength also gives nothing, but
// without the message.
std::optional<Header> ParseHeader(const char* line) {
    Header header;
    if (std::sscanf(line, "%u %u %u %u", &header.width, &header.height, &header.colours,
                    &header.keyLength) != 4 ||
        header.width == 0 || header.height == 0 || header.colours == 0) {
        ReportNotXpm();
        return std::nullopt;
    }
    return header.keyLength <= kMaxKeyLength ? std::optional(header) : std::nullopt;
}

// A visual key counts only after white space.
size_t FindVisualKey(std::string_view line, std::string_view key, size_t start) {
    // Beginning at 1 or later keeps line[at - 1] inside the line. `start` skips the pixel key: in
    // "c c red" with a key length of 1, the c at 2 is found, not the one at 0.
    size_t at = line.find(key, std::max<size_t>(start, 1));
    while (at != kNowhere && !std::strchr(kBlanks, line[at - 1]))
        at = line.find(key, at + 1);
    return at;
}

std::string_view Trim(std::string_view text) {
    // If there are only blanks, min turns npos into the full size, and the npos of the second
    // search wraps to 0 when 1 is added, so the result is empty.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

// What stands between the best visual key of a colour line and the next one; empty without any.
std::string_view FindColourDefinition(std::string_view line, size_t keyLength) {
    for (const std::string_view key : kVisualKeys) {
        const size_t at = FindVisualKey(line, key, keyLength);
        if (at == kNowhere)
            continue;
        const size_t start = at + key.size();
        // In "a. c #FF0000 m black" with a key length of 2, the value starts at 5 and "m " stands
        // at 13, which leaves "#FF0000" after trimming. Keys that do not occur give npos and never
        // win the min.
        size_t end = line.size();
        for (const std::string_view next : kVisualKeys)
            end = std::min(end, FindVisualKey(line, next, start));
        return Trim(line.substr(start, end - start));
    }
    return {};
}

// True when one of the colours is None. Of the malformed definitions only the first is named.
bool ReadColours(const char* const* lines, const Header& header, qzXPMColourMap& colours,
                 FaultReport& faults) {
    constexpr char kMalformed[] = "XPM: malformed colour definition '%s'!";
    bool hasNone = false;
    for (unsigned i = 0; i < header.colours; ++i) {
        const std::string_view line = lines[i];
        bool isNone = false;
        // Remains magenta when the definition is missing or malformed.
        Rgb colour = kMagenta;
        if (!GetRGBFromName(FindColourDefinition(line, header.keyLength), isNone, colour) &&
            faults.IsFirst(kMalformed))
            qzLogError(qzTranslate(kMalformed), lines[i]);
        // A key that is defined twice keeps its last colour.
        colours[line.substr(0, header.keyLength)] = isNone ? std::nullopt : std::optional(colour);
        hasNone |= isNone;
    }
    // Magenta is the mask colour once any colour is None, so opaque magenta has to move aside or
    // it would turn transparent. This waits for the whole list because None may come last. Entries
    // for None are empty and do not compare equal to kMagenta.
    for (auto& [key, colour] : colours) {
        if (hasNone && colour == kMagenta)
            colour = kMagentaLessBlue;
    }
    return hasNone;
}

// False when a pixel of the row is missing or has a key that no colour defines; it stays black.
bool ReadRow(std::string_view line, size_t keyLength, const qzXPMColourMap& colours, Rgb* row,
             int width) {
    bool isWhole = true;
    for (int x = 0; x < width; ++x, line.remove_prefix(keyLength)) {
        // A short line ends the row, whereas an unknown key costs only its own pixel. With a key
        // length of 2, "aabbc" can supply two pixels and fails at the third.
        if (line.size() < keyLength)
            return false;
        const auto found = colours.find(line.substr(0, keyLength));
        if (found != colours.end())
            row[x] = found->second.value_or(kMagenta);
        else
            isWhole = false;
    }
    return isWhole;
}

// `lines` are those after the header. Bad pixels are reported once for the whole picture.
qzImage Decode(const Header& header, const char* const* lines) {
    qzImage image;
    if (!CreatePicture(image, header.width, header.height, "XPM", true))
        return image;

    constexpr char kBadPixels[] = "XPM: Malformed pixel data!";
    FaultReport faults;
    qzXPMColourMap colours;
    if (ReadColours(lines, header, colours, faults))
        SetMaskColour(image, kMagenta);
    const Pixels pixels(image);
    for (int y = 0; y < pixels.height; ++y) {
        // ReadRow stands first in the condition so that rows are still read after a fault has been
        // reported.
        if (!ReadRow(lines[header.colours + y], header.keyLength, colours, pixels.Row(y),
                     pixels.width) &&
            faults.IsFirst(kBadPixels))
            Fail(true, kBadPixels);
    }
    return image;
}

// The rest of the stream, ended by a zero; null when it cannot be read or held.
Block<char> ReadText(qzInputStream& stream) {
    Block<char> text;
    size_t size = 0;
    for (;;) {
        // Capacity is 4097 bytes at first and 9217 after one full piece, always with one byte
        // spare for the zero.
        const size_t piece = size / 4 + 4096;
        const auto capacity = CheckedSum({qzInt64(size), qzInt64(piece), 1});
        void* grown = capacity ? std::realloc(text.get(), *capacity) : nullptr;
        if (!grown)
            return nullptr;
        // realloc has already disposed of the old block, so its pointer must be dropped without
        // freeing it again. If realloc fails, `text` still owns the old block and frees it.
        text.release();
        text.reset(static_cast<char*>(grown));

        const unsigned received = ReadSome(stream, text.get() + size, piece);
        size += received;
        text[size] = '\0';
        if (received < piece)
            return HasReadFailed(stream) ? nullptr : std::move(text);
    }
}

// Works in place, since `out` never overtakes `in`. Comment marks inside quotes are kept because
// pixel keys may contain them. An unclosed comment drops the rest of the text.
void RemoveComments(char* text) {
    char* out = text;
    char quote = '\0';
    char previous = '\0';
    for (const char* in = text; *in;) {
        if (!quote && in[0] == '/' && in[1] == '*') {
            const char* end = std::strstr(in + 2, "*/");
            if (!end)
                break;
            in = end + 2;
            continue;
        }
        if (!quote && (*in == '"' || *in == '\''))
            quote = *in;
        else if (*in == quote && previous != '\\')
            quote = '\0';
        previous = *out++ = *in++;
    }
    *out = '\0';
}

// Ends each quoted string in place. No escapes are recognised.
std::vector<const char*> SplitStrings(char* text) {
    // The pointers lead into `text` and live no longer than it does. A last string without a
    // closing quote runs to the end of the text.
    std::vector<const char*> strings;
    while (char* open = std::strchr(text, '"')) {
        strings.push_back(open + 1);
        char* close = std::strchr(open + 1, '"');
        if (!close)
            break;
        *close = '\0';
        text = close[1] ? close + 2 : close; // past the comma
    }
    return strings;
}

} // namespace

bool qzXPMDecoder::CanRead(qzInputStream& stream) {
    return PeekSignature(stream, "/* XPM */");
}

qzImage qzXPMDecoder::ReadFile(qzInputStream& stream) {
    const Block<char> text = ReadText(stream);
    if (!text)
        return qzNullImage;
    RemoveComments(text.get());
    // Measured before SplitStrings, whose zeros would cut strlen short.
    const size_t textSize = std::strlen(text.get());
    const std::vector<const char*> lines = SplitStrings(text.get());
    const std::optional<Header> header = lines.empty() ? std::nullopt : ParseHeader(lines[0]);
    if (!header)
        return qzNullImage;

    // Unlike an array, a file shows whether it holds what its header announces.
    if (lines.size() - 1 < qzUint64{header->colours} + header->height ||
        textSize < qzUint64{header->width} * header->height) {
        // A tiny file announcing 100000 by 100000 pixels would need 10,000,000,000 characters and
        // ends here, before a picture is created. The sums are done in 64 bits so that large
        // header values cannot wrap and pass.
        ReportNotXpm();
        return qzNullImage;
    }
    return Decode(*header, &lines[1]);
}

// The array must hold the header and then colours + height strings, as its length cannot be
// checked here.
qzImage qzXPMDecoder::ReadData(const char* const* data) {
    const std::optional<Header> header = data ? ParseHeader(data[0]) : std::nullopt;
    return header ? Decode(*header, data + 1) : qzNullImage;
}
