/*
 * Shows stock art and cursors, a painted scene put through several image operations, and pictures
 * decoded from files that are built in memory. The file builders write headers and pixels byte by
 * byte into a string, then hand it to a memory stream and let the image class read it back. Their
 * headers repeat the sizes that the pixel loops use, so the two must be changed together. The Make
 * functions turn the pictures into captioned columns, and Build stacks the groups.
 */
#include "page.h"

#include <qz/images/quantize.h>
#include <qz/streams/memory_stream.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace showcase;

constexpr qzSize kScene(96, 72);

// Thirty pictures, which the fifteen columns in MakeArt lay out as two full rows.
constexpr const char* kArt[] = {
    qzART_INFORMATION,   qzART_QUESTION,     qzART_WARNING,
    qzART_ERROR,         qzART_HELP,         qzART_TIP,
    qzART_GO_HOME,       qzART_GO_BACK,      qzART_GO_FORWARD,
    qzART_GO_UP,         qzART_GO_DOWN,      qzART_GO_TO_PARENT,
    qzART_GO_DIR_UP,     qzART_NEW_DIR,      qzART_FOLDER,
    qzART_FILE_OPEN,     qzART_NORMAL_FILE,  qzART_EXECUTABLE_FILE,
    qzART_LIST_VIEW,     qzART_REPORT_VIEW,  qzART_PRINT,
    qzART_HELP_BOOK,     qzART_HELP_FOLDER,  qzART_HELP_PAGE,
    qzART_ADD_BOOKMARK,  qzART_DEL_BOOKMARK, qzART_HELP_SIDE_PANEL,
    qzART_HELP_SETTINGS, qzART_TICK_MARK,    qzART_CROSS_MARK,
};

constexpr qzStockCursor kCursors[] = {
    qzCURSOR_RIGHT_ARROW, qzCURSOR_HAND,     qzCURSOR_PLEFT,  qzCURSOR_PRIGHT,
    qzCURSOR_MAGNIFIER,   qzCURSOR_BULLSEYE, qzCURSOR_SIZING, qzCURSOR_NO_ENTRY,
    qzCURSOR_PENCIL,      qzCURSOR_PBRUSH,   qzCURSOR_ROLLER, qzCURSOR_WATCH,
};

/// An evening sky over hills, painted pixel by pixel.
qzImage PaintScene() {
    qzImage image(kScene.width, kScene.height);
    for (int y = 0; y < kScene.height; ++y) {
        for (int x = 0; x < kScene.width; ++x) {
            // The tests run from front to back: near hill, far hill, sun, sky. At x = 70 the far
            // hill starts at row 39, so it hides rows 39 to 41 of the sun, whose centre is at row
            // 30. The sky ends at row 50, where red is 70 + 175 = 245, still within a byte.
            if (y > 56 + 6 * std::sin(x / 14.0 + 3))
                image.SetRGB(x, y, 24, 150 - y, 70);
            else if (y > 44 + 7 * std::sin(x / 17.0))
                image.SetRGB(x, y, 60 + x / 3, 70, 130 - y / 2);
            else if (std::hypot(x - 70, y - 30) < 12)
                image.SetRGB(x, y, 255, 255 - y, 190 - 2 * y);
            else
                image.SetRGB(x, y, 70 + 7 * y / 2, 130 + y, 230 - 2 * y);
        }
    }
    return image;
}

// Shrinks the scene first, because turning it by 0.3 radians widens its bounds: 72 by 54 grows to
// about 85 by 73, close to the size of the other pictures. Magenta can serve as the mask since the
// green of the scene is never below 70.
qzImage Rotate(const qzImage& scene) {
    qzImage masked = scene.Scale(72, 54);
    masked.SetMaskColour(255, 0, 255);
    return masked.Rotate(0.3, qzPoint(), false);
}

// Pastes into a copy, as the scene itself is still needed for the other results.
qzImage PasteArt(const qzImage& scene) {
    qzImage copy = scene.Copy();
    copy.Paste(qzArtProvider::GetBitmap(qzART_HELP).ConvertToImage(), 10, 8);
    return copy;
}

qzImage Quantize(const qzImage& scene) {
    qzImage reduced;
    qzQuantize::Quantize(scene, reduced, 8);
    return reduced;
}

// Saves at a very low quality and loads the result again, so that the losses show. The handlers
// must be there before the save, and the output stream is declared before the input stream, so it
// outlives the reader of its data.
qzImage ThroughJpeg(const qzImage& scene) {
    qzInitAllImageHandlers();
    qzImage copy = scene.Copy();
    copy.SetOption(qzIMAGE_OPTION_QUALITY, 8);
    qzMemoryOutputStream saved;
    copy.SaveFile(saved, qzBITMAP_TYPE_JPEG);
    qzMemoryInputStream loaded(saved.GetData(), saved.GetSize());
    return qzImage(loaded);
}

// A 32-bit bitmap file of a sun whose edge fades out, as a paint program saves one: the fourth
// byte of each pixel is its opacity.
std::string PaintSoftSun(int size) {
    std::string file;
    // Writes the lowest byte first: put(54, 4) gives 54, 0, 0, 0.
    const auto put = [&file](unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file += static_cast<char>(value >> 8 * i);
    };
    constexpr int kHeaders = 14 + 40;
    // Four bytes a pixel keep each row a multiple of four long, so the rows need no padding. A
    // size of 48 gives 9216 bytes of pixels and a file of 9270.
    const unsigned pixelBytes = 4 * size * size;
    file += "BM";
    put(kHeaders + pixelBytes, 4);
    put(0, 4);
    put(kHeaders, 4);
    // Turned into unsigned, a height of -48 keeps its two's complement bits, which is how the file
    // stores a negative number.
    for (const unsigned field : {40, size, -size}) // the rows run from the top
        put(field, 4);
    put(1, 2);
    put(32, 2);
    for (const unsigned field : {0u, pixelBytes, 0u, 0u, 0u, 0u})
        put(field, 4);
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the middle of the pixel, as a share of the radius. Without the cap of
            // 1 the corners, which lie outside the circle, would get a negative opacity, and that
            // cannot be converted to unsigned.
            const double distance =
                std::min(std::hypot(x + 0.5 - radius, y + 0.5 - radius) / radius, 1.0);
            // Opaque up to two thirds of the radius, then fading evenly to nothing at the edge. At
            // a distance of 0.9 the opacity is 0.3, stored as 76.
            const double opacity = (1 - distance) * 3 < 1 ? (1 - distance) * 3 : 1;
            put(40 + 100 * (1 - distance), 1); // blue, green and red: a yellow that reddens outward
            put(230 - 90 * distance, 1);
            put(255, 1);
            put(static_cast<unsigned>(255 * opacity), 1);
        }
    }
    return file;
}

qzIcon MakeSoftIcon() {
    const std::string file = PaintSoftSun(48);
    qzMemoryInputStream stream(file.data(), file.size());
    return qzIcon(qzBitmap(qzImage(stream, qzBITMAP_TYPE_BMP)));
}

/// Little-endian fields, as the picture files below want them.
void Put(std::string& file, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        file += static_cast<char>(value >> 8 * i);
}

// A colour chart drawn against the X Window System's colour names, as icon themes are.
qzImage ReadNamedColours() {
    const char* const names[] = {"navy",    "SteelBlue1", "DarkOliveGreen3", "gold",
                                 "tomato2", "orchid4",    "LightSlateGrey",  "gray100"};
    // The header states width, height, number of colours and characters per pixel, and must agree
    // with the loops below.
    std::string file = "/* XPM */\nstatic char* chart[] = {\n\"96 16 8 1\",\n";
    for (int i = 0; i < 8; ++i)
        file += "\"" + std::string(1, char('a' + i)) + " c " + names[i] + "\",\n";
    for (int y = 0; y < 16; ++y) {
        std::string row;
        // Each letter covers twelve pixels: x = 0 to 11 gives 'a', and 84 to 95 gives 'h', the
        // last of the eight names.
        for (int x = 0; x < 96; ++x)
            row += char('a' + x / 12);
        file += "\"" + row + "\",\n";
    }
    file += "};\n";
    qzMemoryInputStream stream(file.data(), file.size());
    return qzImage(stream, qzBITMAP_TYPE_XPM);
}

// A grey ramp in a 16-bit bitmap, five bits a channel: its last step is white.
qzImage ReadFiveBitRamp() {
    constexpr int kWidth = 96, kHeight = 16;
    std::string file = "BM";
    // The size of the whole file: 54 bytes of headers and 3072 of pixels. A row takes 192 bytes, a
    // multiple of four, so no padding is written; a width that is odd would need it.
    Put(file, 54 + 2 * kWidth * kHeight, 4);
    Put(file, 0, 4);
    Put(file, 54, 4);
    for (const unsigned field : {40u, unsigned(kWidth), unsigned(kHeight)})
        Put(file, field, 4);
    Put(file, 1, 2);
    Put(file, 16, 2);
    // The first zero says that the pixels are uncompressed, which at 16 bits means five bits a
    // channel with the top bit unused.
    for (int i = 0; i < 6; ++i)
        Put(file, 0, 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Rises by one every three pixels, from 0 to 31. The last level sets all fifteen bits,
            // 0x7FFF, which is white.
            const unsigned level = x * 32 / kWidth;
            Put(file, level << 10 | level << 5 | level, 2);
        }
    }
    qzMemoryInputStream stream(file.data(), file.size());
    return qzImage(stream, qzBITMAP_TYPE_BMP);
}

// A colour ramp in an uncompressed TIFF file of 12-bit samples, as scanners write them.
qzImage ReadTwelveBitRamp() {
    qzInitAllImageHandlers();
    constexpr int kWidth = 96, kHeight = 16;
    // Red rises and blue falls across the ramp; two samples of 12 bits fill three bytes, packed
    // from the highest bit.
    std::vector<unsigned> samples;
    for (int x = 0; x < kWidth; ++x) {
        // The divisor is one less than the width, so that the last pixel reaches exactly 4095.
        const unsigned level = x * 4095 / (kWidth - 1);
        samples.insert(samples.end(), {level, 2048, 4095 - level});
    }
    std::string row;
    // Takes the samples in pairs, which works because 96 pixels of three samples make an even 288.
    // The second pair, 0xFFF and 0x02B, becomes the bytes FF, F0 and 2B. The whole row is 432
    // bytes long.
    for (size_t i = 0; i < samples.size(); i += 2) {
        row += static_cast<char>(samples[i] >> 4);
        row += static_cast<char>((samples[i] & 0xF) << 4 | samples[i + 1] >> 8);
        row += static_cast<char>(samples[i + 1]);
    }
    std::string pixels;
    for (int y = 0; y < kHeight; ++y)
        pixels += row;
    // TIFF wants the entries in ascending order of tag. The pixels start at offset 8, straight
    // after the header, and the last entry holds their length.
    const struct {
        unsigned tag, type, count, value;
    } fields[] = {{256, 3, 1, kWidth}, {257, 3, 1, kHeight}, {258, 3, 1, 12},
                  {259, 3, 1, 1},      {262, 3, 1, 2},       {273, 4, 1, 8},
                  {277, 3, 1, 3},      {278, 3, 1, kHeight}, {279, 4, 1, unsigned(pixels.size())}};
    std::string file = "II";
    Put(file, 42, 2);
    // Where the directory starts: behind the header and the pixels, at 8 + 6912 = 6920.
    Put(file, 8 + unsigned(pixels.size()), 4);
    file += pixels;
    Put(file, std::size(fields), 2);
    for (const auto& field : fields) {
        Put(file, field.tag, 2);
        Put(file, field.type, 2);
        Put(file, field.count, 4);
        Put(file, field.value, 4);
    }
    // A zero offset ends the chain of directories.
    Put(file, 0, 4);
    qzMemoryInputStream stream(file.data(), file.size());
    return qzImage(stream, qzBITMAP_TYPE_TIFF);
}

qzSizer* MakeFiles(qzWindow* page) {
    const std::pair<const char*, qzImage> results[] = {
        {"XPM of X11 colour names", ReadNamedColours()},
        {"16-bit BMP, 5 bits a channel", ReadFiveBitRamp()},
        {"TIFF of 12-bit samples", ReadTwelveBitRamp()},
    };
    qzSizer* group = MakeGroup(page, "Picture files", qzHORIZONTAL);
    for (const auto& [caption, image] : results) {
        auto* column = new qzBoxSizer(qzVERTICAL);
        column->Add(new qzStaticBitmap(page, qzID_ANY, qzBitmap(image)), 0, qzSF_CENTRE_X);
        column->Add(0, kGap);
        column->Add(new qzStaticText(page, qzID_ANY, caption), 0, qzSF_CENTRE_X);
        group->Add(column, 1, qzSF_EXPAND | qzSF_ALL_BORDERS, kGap);
    }
    return group;
}

qzSizer* MakeArt(qzWindow* page) {
    qzSizer* group = MakeGroup(page, "Stock art");
    auto* grid = new qzGridSizer(15, kGap, kGap);
    for (const char* id : kArt) {
        auto* picture = new qzStaticBitmap(page, qzID_ANY, qzArtProvider::GetBitmap(id));
        grid->Add(picture, 0, qzSF_CENTRE_X | qzSF_CENTRE_Y);
    }
    group->Add(grid, 1, qzSF_EXPAND | qzSF_ALL_BORDERS, kGap);
    return group;
}

qzSizer* MakeCursors(qzWindow* page) {
    qzSizer* group = MakeGroup(page, "Stock cursors");
    // As many columns as cursors, so they stand in a single row.
    auto* grid = new qzGridSizer(std::size(kCursors));
    for (const qzCursor cursor : kCursors) {
        qzBitmap picture;
        picture.CopyFromCursor(cursor);
        grid->Add(new qzStaticBitmap(page, qzID_ANY, picture), 0, qzSF_CENTRE_X);
    }
    group->Add(grid, 1, qzSF_EXPAND | qzSF_ALL_BORDERS, kGap);
    return group;
}

qzSizer* MakeOperations(qzWindow* page) {
    const qzImage scene = PaintScene();
    // Each result starts from the same unchanged scene. The part cut out is 32 by 24, which has
    // the proportions of the scene, so scaling it up by three does not distort it.
    const std::pair<const char*, qzImage> results[] = {
        {"Original", scene},
        {"Mirror", scene.Mirror()},
        {"Rotate", Rotate(scene)},
        {"Cut and scale", scene.GetSubImage({54, 16, 32, 24}).Scale(kScene.width, kScene.height)},
        {"Paste", PasteArt(scene)},
        {"8 colours", Quantize(scene)},
        {"JPEG, quality 8", ThroughJpeg(scene)},
    };

    qzSizer* group = MakeGroup(page, "Image operations", qzHORIZONTAL);
    for (const auto& [caption, image] : results) {
        auto* column = new qzBoxSizer(qzVERTICAL);
        // This stretching space takes up what a lower picture leaves free, so the captions line up
        // at the bottom of the row.
        column->Add(0, 0, 1);
        column->Add(new qzStaticBitmap(page, qzID_ANY, qzBitmap(image)), 0, qzSF_CENTRE_X);
        column->Add(0, kGap);
        column->Add(new qzStaticText(page, qzID_ANY, caption), 0, qzSF_CENTRE_X);
        group->Add(column, 1, qzSF_EXPAND | qzSF_ALL_BORDERS, kGap);
    }

    // Windows blends an icon whose picture has alpha onto whatever lies beneath it.
    auto* column = new qzBoxSizer(qzVERTICAL);
    // The same space as above, for an icon that is only 48 pixels high.
    column->Add(0, 0, 1);
    column->Add(new qzStaticBitmap(page, qzID_ANY, MakeSoftIcon()), 0, qzSF_CENTRE_X);
    column->Add(0, kGap);
    column->Add(new qzStaticText(page, qzID_ANY, "Icon with alpha"), 0, qzSF_CENTRE_X);
    group->Add(column, 1, qzSF_EXPAND | qzSF_ALL_BORDERS, kGap);
    return group;
}

qzWindow* Build(qzWindow* parent) {
    auto* page = new qzPanel(parent);
    auto* contents = new qzBoxSizer(qzVERTICAL);
    // The stock art is the only group with a proportion, so it receives the height that the others
    // leave over.
    contents->Add(MakeArt(page), 1, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);
    contents->Add(MakeCursors(page), 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);
    contents->Add(MakeOperations(page), 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);
    contents->Add(MakeFiles(page), 0, qzSF_EXPAND);
    SetContents(page, contents);
    return page;
}

const Page kPage("Images", "The stock pictures and cursors, and what qzImage does to a picture.",
                 Build);

} // namespace
