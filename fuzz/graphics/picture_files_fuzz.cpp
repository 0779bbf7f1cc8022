/*
 * Writes arbitrary bytes to a file and loads it as a bitmap or a cursor. The seeds cover several
 * depths, headers and compressions, so that varied inputs start close to valid files. Huge
 * run-length coded pictures are turned away first, because they would cost minutes rather than
 * find faults.
 */
#include <qz/graphics/bitmap.h>
#include <qz/graphics/cursor.h>
#include <qz/win32.h>

#include "support/files.h"
#include "support/fuzz.h"
#include "support/pictures.h"

#include <cstring>

using namespace qz::test;
using qz::fuzz::Seeds;

namespace {

// Each call overwrites the same file, so a path returned earlier now leads to the new bytes.
qzString AsFile(const std::string& bytes) {
    static const TempFolder folder;
    return folder.Write("picture", bytes).c_str();
}

Seeds BitmapSeeds() {
    // Two rows of four bytes, the multiple to which bitmap rows are padded. They serve as 2 pixels
    // of 8 bits plus padding, or as 2 pixels of 16 bits.
    const std::string rows = Bytes({2, 3, 0, 0, 1, 0, 0, 0});
    return {SaveToBytes(Photograph(5, 3), qzBITMAP_TYPE_BMP),
            BmpFile(2, -2, 8, BI_RGB, FourColours(), rows, 108),
            BmpFile(2, 2, 16, BI_BITFIELDS, Longs({0xF800, 0x7E0, 0x1F}), rows),
            BmpFile(3, 2, 8, BI_RLE8, FourColours(), Bytes({2, 3, 0, 2, 0, 1, 1, 1, 0, 1})),
            "BM" + Longs({0, 0, 0, 12}) + Words({2, 2, 1, 1}) + "abcdef" + rows};
}

/// A few runs may lawfully describe a blank picture of a gigabyte, which Windows takes minutes
/// over.
bool IsVastAndRunLengthCoded(const std::string& file) {
    constexpr long long kMostPixels = 1 << 22;
    BITMAPINFOHEADER header;
    // Too short to hold both headers, so it cannot be judged here and goes on to the loaders.
    if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(header))
        return false;
    std::memcpy(&header, file.data() + sizeof(BITMAPFILEHEADER), sizeof(header));
    // 2048 by 2048 is exactly the limit and still passes. The product is taken in 64 bits, as
    // 65536 by 65536 would overflow 32.
    return (header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4) &&
           static_cast<long long>(header.biWidth) * header.biHeight > kMostPixels;
}

// The last seed is a cursor file whose type word, at offset 2, is changed to 1, which marks it as
// an icon file.
Seeds IconSeeds() {
    return {IconFile({{Picture("R./.W")}, {Picture("RGB")}}),
            ReadWholeFile(ProjectFile("res/icons/error.ico")),
            Patched(ReadWholeFile(ProjectFile("res/cursors/hand.cur")), 2, Words({1}))};
}

} // namespace

QZ_FUZZ_TARGET(BitmapFile, BitmapSeeds) {
    if (IsVastAndRunLengthCoded(input))
        return;
    const qzString path = AsFile(input);
    // Both classes read the same file, each through its own loading code.
    const qzBitmap bitmap(path, qzBITMAP_TYPE_BMP);
    const qzCursor cursor(path, qzBITMAP_TYPE_BMP);
}

// Icons from icon files, and cursors from cursor files, are read by Windows itself.
QZ_FUZZ_TARGET(CursorFromIconFile, IconSeeds) {
    const qzCursor cursor(AsFile(input), qzBITMAP_TYPE_ICO);
}
