// Icons, cursors, and the bundles, lists and providers that hold pictures.
#include <qz/graphics/art_provider.h>
#include <qz/graphics/cursor.h>
#include <qz/graphics/icon_bundle.h>
#include <qz/graphics/image_list.h>
#include <qz/graphics/memory_dc.h>

#include "support/files.h"
#include "support/host.h"
#include "support/log_capture.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <functional>

#include <optional>

using namespace qz::test;

namespace {

// One letter gives one pixel, stretched to a square of a single colour.
qzImage Square(int size, const char* colour = "R") {
    return Picture(colour).Scale(size, size);
}

/// Black at 32 x 32, with the letters in its corner.
qzImage InCorner(const char* letters) {
    qzImage image(32, 32);
    // The mask colour differs from the black ground, so black stays opaque while a pasted '.' is
    // transparent: "R." in the corner draws as "RBK" on blue.
    image.SetMaskColour(1, 2, 3);
    image.Paste(Picture(letters), 0, 0);
    return image;
}

/// The first pixels of the top row after `draw` has worked on a blue ground.
template <typename Draw>
std::string DrawnOnBlue(int width, Draw draw) {
    const qzBitmap ground(Picture(std::string(width, 'B')));
    qzMemoryDC dc;
    dc.SelectObject(ground);
    draw(dc);
    // The bitmap must leave the context before it is read, because GDI does not read the bits of a
    // selected bitmap reliably.
    dc.SelectObject(qzNullBitmap);
    return Letters(ground.ConvertToImage());
}

// Works for cursors as well, since Windows draws both through the same kind of handle. A width and
// height of zero without DI_DEFAULTSIZE mean the icon's own size; what reaches beyond the ground
// is clipped.
std::string Drawn(const qzGDIImage& icon, int width) {
    return DrawnOnBlue(width, [&](qzDC& dc) {
        ::DrawIconEx(dc.GetHDC(), 0, 0, HICON(icon.GetHandle()), 0, 0, 0, nullptr, DI_NORMAL);
    });
}

// Suits lists whose images are 2 pixels wide; the tests of other sizes have their own helper.
std::string Drawn(qzImageList& list, int index) {
    return DrawnOnBlue(2, [&](qzDC& dc) { list.Draw(index, dc, 0, 0); });
}

/// The icon's pixels drawn by Windows on white, from the top row down.
std::string DrawnOnWhite(const qzIcon& icon) {
    qzImage white(icon.GetWidth(), icon.GetHeight());
    // Three bytes to a pixel, all 255, make the ground white.
    std::fill_n(white.GetData(), 3 * icon.GetWidth() * icon.GetHeight(), 255);
    const qzBitmap ground(white);
    qzMemoryDC dc;
    dc.SelectObject(ground);
    ::DrawIconEx(dc.GetHDC(), 0, 0, HICON(icon.GetHandle()), 0, 0, 0, nullptr, DI_NORMAL);
    dc.SelectObject(qzNullBitmap);
    return PixelBytes(ground.ConvertToImage());
}

// Icons of 32-bit pictures with soft edges, as ImageMagick writes them and with an AND mask that is
// empty or hides everything, what each looks like on white and which pixels are at least half
// opaque, worked out from the file's own bytes.
constexpr char kTranslucentIcons[] = R"(
import struct

width = height = 32
rgba = open('soft.rgba', 'rb').read()
rows = [rgba[4 * width * y:4 * width * (y + 1)] for y in range(height)]
bgra = b''.join(bytes(row[i + (2, 0, -2, 0)[i % 4]] for i in range(len(row))) for row in reversed(rows))
dib = struct.pack('<IiiHHIIiiII', 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0) + bgra
for name, fill in (('empty-mask', b'\0'), ('full-mask', b'\xff')):
    icon = dib + fill * ((width + 31) // 32 * 4 * height)
    with open(name + '.ico', 'wb') as f:
        f.write(struct.pack('<HHHBBBBHHII', 0, 1, 1, width, height, 0, 0, 1, 32, len(icon), 22) + icon)

for name in ('soft', 'empty-mask', 'full-mask'):
    data = open(name + '.ico', 'rb').read()
    offset = struct.unpack_from('<I', data, 6 + 12)[0]
    size, w, h, planes, bits = struct.unpack_from('<IiiHH', data, offset)
    assert (w, h // 2, bits) == (width, height, 32), (w, h, bits)
    pixels = data[offset + size:offset + size + 4 * width * height]
    out = bytearray()
    shown = ''
    for y in reversed(range(height)):
        for x in range(width):
            b, g, r, a = pixels[4 * (width * y + x):4 * (width * y + x) + 4]
            out += bytes(round((c * a + 255 * (255 - a)) / 255) for c in (r, g, b))
            shown += '#' if a >= 128 else '.'
    open(name + '.white', 'wb').write(out)
    open(name + '.shown', 'w').write(shown)
)";

/// Nothing for a handle that is no longer alive.
std::optional<qzPoint> HotSpotOf(HICON icon) {
    // GetIconInfo hands out new bitmaps that the caller has to delete. A black-and-white cursor
    // has no colour bitmap, and DeleteObject does nothing with null.
    ICONINFO info;
    if (!::GetIconInfo(icon, &info))
        return std::nullopt;
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);
    return qzPoint(info.xHotspot, info.yHotspot);
}

// Has a picture of 2 x 1 for the tip only. The null bitmap for other names passes the request on
// to the next provider, and the counter shows how often the provider was really asked.
class TipProvider : public qzArtProvider {
public:
    int questions = 0;

protected:
    qzBitmap CreateBitmap(const qzString& id, const qzString&, const qzSize&) override {
        ++questions;
        return id == qzART_TIP ? qzBitmap(Picture("R.")) : qzNullBitmap;
    }
};

/// Changes the stack of providers when it is asked, and has no picture itself.
class MeddlingProvider : public qzArtProvider {
public:
    // The function gets the provider itself, so that it can take it off the stack.
    explicit MeddlingProvider(std::function<void(MeddlingProvider*)> meddle)
        : m_meddle(std::move(meddle)) {}

protected:
    qzBitmap CreateBitmap(const qzString&, const qzString&, const qzSize&) override {
        // The exchange empties the member before the call, so the function runs once even if it
        // leads back here. It also runs from a temporary and not from the member, and nothing of
        // the object is used afterwards, because the function may have removed this very provider.
        if (m_meddle)
            std::exchange(m_meddle, nullptr)(this);
        return qzNullBitmap;
    }

private:
    std::function<void(MeddlingProvider*)> m_meddle;
};

} // namespace

TEST(ArtProvider, AProviderMayChangeTheStackWhileItIsAsked) {
    // The size tells who answered: the stock picture has its own, while a TipProvider gives 2 x 1.
    const qzSize stock = qzArtProvider::GetBitmap(qzART_TIP, qzART_CMN_DIALOG_C).GetSize();
    auto* const below = new TipProvider;
    qzArtProvider::PushProvider(below);
    // One that pushes another, takes out the next and then itself leaves the rest to ask.
    qzArtProvider::PushProvider(new MeddlingProvider([&](MeddlingProvider* self) {
        // Joins the stack during the request and so must not be asked until the next one.
        qzArtProvider::PushProvider(new TipProvider);
        // Stands next in line at this moment; the running request has to notice that it is gone.
        qzArtProvider::RemoveProvider(below);
        qzArtProvider::RemoveProvider(self);
    }));
    // Neither the provider just pushed nor the one just removed may answer, which leaves the stock
    // provider.
    EXPECT_EQ(qzArtProvider::GetBitmap(qzART_TIP, qzART_CMN_DIALOG_C).GetSize(), stock);
    // Another client makes this a new request that no stored answer covers, so the pushed provider
    // is asked.
    EXPECT_EQ(qzArtProvider::GetBitmap(qzART_TIP, qzART_HELP_BROWSER_C).GetSize(), qzSize(2, 1));
    // Takes off the provider that the function pushed and leaves the stack as it was before the
    // test.
    EXPECT_TRUE(qzArtProvider::PopProvider());

    qzArtProvider::PushProvider(
        new MeddlingProvider([](MeddlingProvider*) { qzArtProvider::CleanUpProviders(); }));
    // The stack was emptied while it was being asked, so nobody is left to answer.
    EXPECT_FALSE(qzArtProvider::GetBitmap(qzART_TIP).Ok());
    // Later tests in the process need the stock pictures again.
    qzArtProvider::InitStdProvider();
    EXPECT_EQ(qzArtProvider::GetBitmap(qzART_TIP, qzART_CMN_DIALOG_C).GetSize(), stock);
}

TEST(Icon, IsMadeFromABitmapWithoutChangingIt) {
    const qzBitmap plain(Picture("RL"));
    // A bitmap without a mask gets its L pixels made transparent in the icon, so the blue ground
    // shows there.
    EXPECT_EQ(Drawn(qzIcon(plain), 2), "RB");
    EXPECT_EQ(Letters(plain.ConvertToImage()), "RL");

    qzIcon icon(qzBitmap(Picture(".LG")));
    // With a mask of its own, from the '.', the bitmap keeps its L pixel visible.
    EXPECT_EQ(Drawn(icon, 3), "BLG");
    EXPECT_EQ(Letters(qzBitmap(icon).ConvertToImage()), ".LG");

    const HICON first = icon.GetHICON();
    icon.CopyFromBitmap(qzNullBitmap);
    // A null bitmap is ignored and the icon keeps its handle.
    EXPECT_EQ(icon.GetHICON(), first);
    icon.CopyFromBitmap(plain);
    // The new picture took the place of the old, whose handle must have been destroyed.
    EXPECT_FALSE(HotSpotOf(first));
}

TEST(Icon, LoadsFromAFileOnlyInTheDesiredSize) {
    const TempFolder folder;
    const qzString path = folder.Write("a.ico", IconFile({{InCorner("R.")}})).c_str();
    EXPECT_EQ(Drawn(qzIcon(path, qzBITMAP_TYPE_ICO), 3), "RBK");
    // The number after ';' is the icon's index in the file. The file holds only 32 x 32, but 16 x
    // 16 is one of the system's sizes and so is scaled to.
    EXPECT_EQ(qzIcon(path + ";0", qzBITMAP_TYPE_ICO, 16, 16).GetSize(), qzSize(16, 16));

    const LogCapture log;
    // A file that lacks the wanted size gives no icon and no message; a file that cannot be read
    // is logged, with the name as it was passed.
    EXPECT_FALSE(qzIcon(path, qzBITMAP_TYPE_ICO, 48, 48).Ok());
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_FALSE(qzIcon("missing.ico;3", qzBITMAP_TYPE_ICO).Ok());
    EXPECT_TRUE(log.Contains("Failed to load icon from the file 'missing.ico;3'"));

    // Sizes other than the system's come from the file's picture of that size.
    const qzString sizes =
        folder.Write("sizes.ico", IconFile({{Square(16)}, {Square(32)}, {Square(48, "G")}}))
            .c_str();
    const qzIcon large(sizes, qzBITMAP_TYPE_ICO, 48, 48);
    EXPECT_EQ(large.GetSize(), qzSize(48, 48));
    // Only the 48 x 48 picture is green, so it was taken as it is and not stretched from another.
    EXPECT_EQ(Drawn(large, 1), "G");
    // With the height left out, the width serves for both.
    EXPECT_EQ(qzIcon(sizes, qzBITMAP_TYPE_ICO, 48).GetSize(), qzSize(48, 48));
    EXPECT_FALSE(qzIcon(sizes, qzBITMAP_TYPE_ICO, 24, 24).Ok());
    // The three pictures are sizes of one icon, index 0, so there is no icon 1.
    EXPECT_FALSE(qzIcon(sizes + ";1", qzBITMAP_TYPE_ICO, 48, 48).Ok());

    // A ';' that no number follows is part of the name.
    const qzString named = folder.Write("a;b.ico", IconFile({{InCorner("R.")}})).c_str();
    // The first ';' here belongs to the file name; with ";0" added, only the last one starts the
    // index.
    EXPECT_TRUE(qzIcon(named, qzBITMAP_TYPE_ICO).Ok());
    EXPECT_TRUE(qzIcon(named + ";0", qzBITMAP_TYPE_ICO).Ok());

    // This program holds several icons; the index -1 would count them.
    char program[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, program, std::size(program));
    // For the index -1 ExtractIcon returns the number of icons in place of a handle, so this asks
    // for at least two.
    ASSERT_GT(::ExtractIconA(::GetModuleHandleA(nullptr), program, -1), HICON(1));
    EXPECT_TRUE(qzIcon(qzString(program) + ";1", qzBITMAP_TYPE_ICO).Ok());
    // A count taken for a handle would look like a loaded icon.
    EXPECT_FALSE(qzIcon(qzString(program) + ";-1", qzBITMAP_TYPE_ICO).Ok());

    // A system library's icons hold pictures of more sizes than the system's two.
    char system[MAX_PATH] = {};
    ::GetSystemDirectoryA(system, std::size(system));
    const qzString library = qzString(system) + "\\shell32.dll";
    for (const qzSize size : {qzSize(48, 48), qzSize(256, 256), qzSize(48, -1)}) {
        const qzIcon fromLibrary(library + ";3", qzBITMAP_TYPE_ICO, size.width, size.height);
        // The expected height is the width, which also covers the last size, where the height is
        // -1.
        EXPECT_EQ(fromLibrary.GetSize(), qzSize(size.width, size.width)) << size.width;
    }
    // The size 24 is refused here as in an .ico file, and so is an index far beyond the icons.
    EXPECT_FALSE(qzIcon(library + ";3", qzBITMAP_TYPE_ICO, 24, 24).Ok());
    EXPECT_FALSE(qzIcon(library + ";100000", qzBITMAP_TYPE_ICO, 48, 48).Ok());
}

TEST(Icon, LoadsFromResources) {
    // Without a type or size the name is looked up among the resources and gives the 32 x 32 icon.
    EXPECT_EQ(qzIcon("qzICON_ERROR").GetSize(), qzSize(32, 32));
    EXPECT_EQ(qzIcon("qzICON_ERROR", qzBITMAP_TYPE_ICO_RESOURCE, 16, 16).GetSize(), qzSize(16, 16));
    EXPECT_FALSE(qzIcon("missing").Ok());
}

TEST(Cursor, EveryStockCursorExistsAndOutlivesItsObjects) {
    // The range goes one past both ends, so an id outside it must give a cursor as well.
    for (int id = -1; id <= qzCURSOR_APPSTARTING + 1; ++id)
        EXPECT_TRUE(HotSpotOf(qzCursor(id).GetHCURSOR())) << id;
    // The object that gave this handle is gone at the end of the line, and the handle must still
    // work below.
    const HCURSOR hand = qzCursor(qzCURSOR_HAND).GetHCURSOR();
    EXPECT_EQ(HotSpotOf(hand), qzPoint(5, 0));
    // LoadCursor returns the same shared handle at each call, so equal handles prove that the
    // system's own cursor is used. The unknown id 100 falls back to the arrow.
    EXPECT_EQ(qzCursor(qzCURSOR_WAIT).GetHCURSOR(), ::LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_EQ(qzCursor(100).GetHCURSOR(), ::LoadCursorA(nullptr, IDC_ARROW));

    qzSetCursor(qzCURSOR_HAND);
    // Setting the null cursor leaves the current one in place.
    qzSetCursor(qzNullCursor);
    EXPECT_EQ(::GetCursor(), hand);
}

TEST(Cursor, IsMadeFromAnImage) {
    // Scaling by two doubles each pixel, and the 32 x 32 cursor halves the picture again, so the
    // letters come back one pixel wide.
    qzImage image = InCorner("LRW").Scale(64, 64);
    image.SetMaskColour(255, 255, 255);
    // The hot spot is halved with the picture, 10 / 2 = 5. The 80 lies outside the 64 rows and
    // becomes 0.
    image.SetOption(qzIMAGE_OPTION_HOTSPOT_X, 10);
    image.SetOption(qzIMAGE_OPTION_HOTSPOT_Y, 80);
    qzCursor cursor(image);
    const HCURSOR handle = cursor.GetHCURSOR();
    // The cursor has only black and white: the light pixel turns white, the red one black, and the
    // white one is the mask colour and lets the ground through.
    EXPECT_EQ(Drawn(cursor, 3), "WKB");
    EXPECT_EQ(HotSpotOf(handle), qzPoint(5, 0));
    EXPECT_EQ(qzGetHiconSize(handle), qzSize(32, 32));

    qzBitmap bitmap;
    ASSERT_TRUE(bitmap.CopyFromCursor(cursor));
    EXPECT_EQ(Letters(bitmap.ConvertToImage()).substr(0, 4), "WK.K");
    cursor = qzNullCursor;
    // This cursor was made from an image and is not shared, so its handle goes with the last
    // object that refers to it.
    EXPECT_FALSE(HotSpotOf(handle));
}

TEST(Cursor, LoadsFromCursorIconAndBitmapFiles) {
    const TempFolder folder;
    // The file has no extension, so only the given type says how to read it. The hot spot (40, 10)
    // is meant for formats that store none.
    const auto load = [&](const std::string& bytes, qzBitmapType type) {
        return qzCursor(folder.Write("file", bytes).c_str(), type, 40, 10);
    };
    const std::string cursorFile = IconFile({{InCorner("W."), 0, 3, 4}}, 2);
    // The position in the cursor file wins over the one passed to the constructor.
    EXPECT_EQ(HotSpotOf(load(cursorFile, qzBITMAP_TYPE_CUR).GetHCURSOR()), qzPoint(3, 4));

    // The picture of the cursor's size stands neither first nor last, so it has to be searched for
    // by size.
    const std::string iconFile = IconFile({{Square(16)}, {InCorner("W.")}, {Square(8)}});
    EXPECT_EQ(Drawn(load(iconFile, qzBITMAP_TYPE_ICO), 3), "WBK");
    const std::string small = IconFile({{Square(8, "W")}});
    // The only picture is 8 x 8 and is used at that size, not enlarged.
    EXPECT_EQ(load(small, qzBITMAP_TYPE_ICO).GetSize(), qzSize(8, 8));
    // Four bad files: a cursor read as an icon, one that ends too early, and two with a wrong
    // bitmap header. With one entry the directory takes 6 + 16 = 22 bytes, so byte 26 is the
    // header's width and byte 54 its number of colours used.
    for (const std::string& bad : {cursorFile, small.substr(0, 99), Patched(small, 26, Longs({99})),
                                   Patched(small, 54, Longs({200}))})
        EXPECT_FALSE(load(bad, qzBITMAP_TYPE_ICO).Ok());

    // Opaque black, but for a white pixel and a transparent white one in the top row; the AND mask
    // is empty.
    std::string rows;
    for (int i = 0; i < 32 * 32; ++i)
        rows += Longs({0xFF000000});
    // Bitmap rows are stored from the bottom up, so the top row is the last, from byte 31 * 32 * 4
    // = 3968. Its first pixel is opaque white, and the second white with an alpha of 0.
    rows.replace(31 * 32 * 4, 8, Longs({0xFFFFFFFF, 0x00FFFFFF}));
    // The header gives twice the height, 64, for the 32 rows of colour and the 32 rows of the AND
    // mask, each of which takes 4 bytes.
    const std::string dib = Dib(32, 64, 32, BI_RGB, "", rows + std::string(32 * 4, '\0'));
    const std::string translucent = Words({0, 1, 1}) + Bytes({32, 32, 0, 0}) + Words({1, 32}) +
                                    Longs({qzInt64(dib.size()), 22}) + dib;
    // The empty mask alone would show the second pixel in white; its alpha has to hide it.
    EXPECT_EQ(Drawn(load(translucent, qzBITMAP_TYPE_ICO), 3), "WBK");

    qzImage picture = InCorner("KRK");
    // In a cursor made from a bitmap file, black comes out white, red comes out black, and this
    // grey is transparent.
    picture.SetRGB(2, 0, 191, 191, 191);
    const qzCursor cursor = load(SaveToBytes(picture, qzBITMAP_TYPE_BMP), qzBITMAP_TYPE_BMP);
    EXPECT_EQ(Drawn(cursor, 3), "WKB");
    // The bitmap file has no hot spot, so the given one is used, with 40 cut to the cursor's width
    // of 32.
    EXPECT_EQ(HotSpotOf(cursor.GetHCURSOR()), qzPoint(32, 10));

    // Beyond a bitmap smaller than the cursor, the cursor is transparent.
    const qzCursor narrow =
        load(SaveToBytes(Picture("KR/KR"), qzBITMAP_TYPE_BMP), qzBITMAP_TYPE_BMP);
    const qzBitmap ground(Picture("BBB/BBB/BBB"));
    {
        // The block ends the context, which lets go of the bitmap before it is read.
        qzMemoryDC dc;
        dc.SelectObject(ground);
        ::DrawIconEx(dc.GetHDC(), 0, 0, narrow.GetHCURSOR(), 0, 0, 0, nullptr, DI_NORMAL);
    }
    EXPECT_EQ(Letters(ground.ConvertToImage()), "WKB/WKB/BBB");
}

TEST(IconBundle, HoldsOneIconForEachSize) {
    // The bundle reads its pictures through the image handlers, which have to be registered first.
    qzInitAllImageHandlers();
    const TempFolder folder;
    const std::string file = IconFile({{Square(16)}, {Square(8)}, {Square(32)}, {Square(32, "G")}});
    // Breaks the second picture: after the header of 6 bytes and the first entry of 16, the offset
    // of the data stands 12 bytes into the entry, and 1 is no place for a picture.
    const std::string path = folder.Write("a.ico", Patched(file, 6 + 16 + 12, Longs({1})));
    const LogCapture log;
    qzIconBundle bundle(path.c_str(), qzBITMAP_TYPE_ICO);
    EXPECT_TRUE(log.Contains("Failed to load image 1 from file '" + path + "'."));

    // The 8 x 8 picture failed and the second one of 32 x 32 replaced the first, so 16 and 32
    // remain.
    EXPECT_EQ(bundle.GetIconCount(), 2u);
    EXPECT_EQ(bundle.GetIcon(16).GetWidth(), 16);
    // No icon of 48 is held, so the one of 32 answers; its green shows that the later picture won.
    EXPECT_EQ(Drawn(bundle.GetIcon(48), 1), "G");
    // With neither the wanted size nor 32 at hand, the bundle gives what it has.
    EXPECT_EQ(qzIconBundle(bundle.GetIcon(16)).GetIcon(48), bundle.GetIcon(16));
    bundle.DeleteIcons();
    // The addresses are compared: an empty bundle returns a reference to the global null icon
    // itself.
    EXPECT_EQ(&bundle.GetIcon(16), &qzNullIcon);
}

TEST(IconBundle, BlendsPicturesWithAlphaAndTakesPngPictures) {
    constexpr int kBlendTolerance = 2; // Windows premultiplies the colours and rounds them
    qzInitAllImageHandlers();
    const TempFolder folder;
    // The pictures are made by ImageMagick and Python on the host. The option "set -e" stops the
    // script at the first command that fails, so a status of 0 means that all the files exist.
    const HostResult made = RunOnHost(R"(set -e
        convert -size 32x32 -seed 3 plasma: \( -size 32x32 radial-gradient:white-black \) \
            -alpha off -compose CopyOpacity -composite soft.png
        convert soft.png soft.ico
        convert soft.png -interlace PNG interlaced.png
        convert soft.png -define icon:auto-resize=256,32,16 sizes.ico
        convert soft.png -depth 8 rgba:soft.rgba
        )" + Python(kTranslucentIcons),
                                      folder.Path());
    ASSERT_EQ(made.status, 0) << made.errors;

    const auto looksLike = [&](const qzIcon& icon, const std::string& composite) {
        const std::string expected = folder.Read(composite);
        const std::string drawn = DrawnOnWhite(icon);
        // The lengths must agree before the loop indexes both strings; at three bytes to a pixel,
        // a different length means an icon of another size.
        if (drawn.size() != expected.size())
            return testing::AssertionFailure() << "the icon is " << icon.GetWidth() << " wide";
        for (size_t i = 0; i < drawn.size(); ++i) {
            // The casts matter because char may be signed: 127 and 128 are neighbours as bytes,
            // but read as 127 and -128 they would be 255 apart.
            if (std::abs(qzUint8(drawn[i]) - qzUint8(expected[i])) > kBlendTolerance)
                return testing::AssertionFailure()
                       << "byte " << i << " is " << int(qzUint8(drawn[i])) << ", not "
                       << int(qzUint8(expected[i]));
        }
        return testing::AssertionSuccess();
    };

    const LogCapture log;
    // The three files share their pixels and differ in the AND mask, so the same picture has to
    // come out of each.
    for (const std::string name : {"soft", "empty-mask", "full-mask"}) {
        const qzIconBundle bundle(folder.Path(name + ".ico").c_str(), qzBITMAP_TYPE_ICO);
        EXPECT_TRUE(looksLike(bundle.GetIcon(32), name + ".white")) << name;

        // Windows draws these by their alpha alone, so a bitmap of one shows what the alpha shows,
        // whatever the AND mask says, and so does an icon made from the bitmap.
        const qzBitmap picture(qzIcon(folder.Path(name + ".ico").c_str(), qzBITMAP_TYPE_ICO));
        const qzImage image = picture.ConvertToImage();
        std::string opaque;
        // Walks the rows from the top and each from the left, the order in which the script wrote
        // the .shown file.
        for (int i = 0; i < 32 * 32; ++i) {
            const int x = i % 32, y = i / 32;
            // An image marks transparency by one colour, so a pixel is hidden when all three parts
            // match it and the image has a mask at all.
            const bool isMasked = image.GetRed(x, y) == image.GetMaskRed() &&
                                  image.GetGreen(x, y) == image.GetMaskGreen() &&
                                  image.GetBlue(x, y) == image.GetMaskBlue();
            opaque += image.HasMask() && isMasked ? '.' : '#';
        }
        EXPECT_EQ(opaque, folder.Read(name + ".shown")) << name;
        const std::string drawn = DrawnOnWhite(qzIcon(picture));
        // The first pixel, in the corner, has to be fully transparent and leave the white ground.
        EXPECT_EQ(drawn.substr(0, 3), "\xFF\xFF\xFF") << name;
        // Pixel (16, 16) is the middle of the picture, from byte 3 * (16 * 32 + 16) = 1584, and
        // must have drawn something.
        EXPECT_NE(drawn.substr(3 * (16 * 32 + 16), 3), "\xFF\xFF\xFF") << name;
    }
    // The same picture from a PNG file blends alike, interlaced or not.
    for (const char* png : {"soft.png", "interlaced.png"})
        EXPECT_TRUE(looksLike(qzIcon(qzBitmap(qzImage(folder.Path(png).c_str()))), "soft.white"))
            << png;

    // The largest picture is stored as PNG, and is taken with the others.
    for (const long type : {qzBITMAP_TYPE_ICO, qzBITMAP_TYPE_ANY}) {
        // Named as an icon file or left to be recognised, the file must give the same three sizes:
        // 256, 32 and 16.
        const qzIconBundle sizes(folder.Path("sizes.ico").c_str(), type);
        EXPECT_EQ(sizes.GetIconCount(), 3u);
        EXPECT_EQ(sizes.GetIcon(256).GetWidth(), 256);
        EXPECT_TRUE(looksLike(sizes.GetIcon(32), "soft.white"));
    }
    // None of the files above may leave a warning behind, the PNG picture included.
    EXPECT_EQ(log.Text(), "");
}

TEST(IconBundle, StopsWhereTheFramesOfAnAnimatedCursorRunOut) {
    qzInitAllImageHandlers();
    const TempFolder folder;
    constexpr size_t kFirstPictureOffset = 6 + 12; // in the directory's first entry
    // An offset of 1 makes this frame unreadable, while the frames around it are good.
    const std::string broken = Patched(IconFile({{Square(8)}}), kFirstPictureOffset, Longs({1}));
    const std::string file =
        AniFile({IconFile({{Square(16)}}), broken, IconFile({{Square(32, "G")}})}, 0x7FFFFFFF);
    const std::string path = folder.Write("a.ani", file);
    const LogCapture log;
    // The file claims 0x7FFFFFFF frames but holds three, so the claimed number cannot serve as the
    // end of the loop.
    const qzIconBundle bundle(path.c_str(), qzBITMAP_TYPE_ANI);

    // The broken frame in the middle costs only itself; the green one after it is still read.
    EXPECT_EQ(bundle.GetIconCount(), 2u);
    EXPECT_EQ(Drawn(bundle.GetIcon(32), 1), "G");
    EXPECT_TRUE(log.Contains("Failed to load image 1 from"));
    // A loop over the claimed number would go on reporting one failure after another past the real
    // frames.
    EXPECT_FALSE(log.Contains("Failed to load image 5 from"));
}

TEST(IconArray, SurvivesSelfAssignmentAndClampsRemoval) {
    qzIconArray icons;
    // Adds three copies of the icon in one call.
    icons.Add(qzIcon(qzBitmap(Square(4))), 3);
    // The detour through the address keeps the compiler from warning about the self-assignment. An
    // array that cleared itself before copying would end up empty.
    icons = *&icons;
    // Only two icons follow the first, so 99 is cut to 2 and one icon remains.
    icons.RemoveAt(1, 99);
    ASSERT_EQ(icons.GetCount(), 1u);
    EXPECT_TRUE(icons[0].Ok());
}

TEST(ImageList, FindsAMaskForEachImage) {
    qzImageList list(2, 1);
    const qzBitmap plain(Picture("RL"));
    // The mask comes from a different source each time: L made transparent for a plain bitmap, a
    // separate mask, a colour, the bitmap's own mask, and the icon's.
    EXPECT_EQ(list.Add(plain), 0);
    // The lowest bit is the leftmost pixel, so 2 hides the first pixel and shows the second.
    EXPECT_EQ(list.Add(plain, qzBitmap("\x02", 2, 1)), 1);
    EXPECT_EQ(list.Add(plain, qzColour(255, 0, 0)), 2);
    EXPECT_EQ(list.Add(qzBitmap(Picture(".L"))), 3);
    EXPECT_EQ(list.Add(qzIcon(plain)), 4);

    std::string drawn;
    for (int i = 0; i < list.GetImageCount(); ++i)
        drawn += Drawn(list, i) + " ";
    EXPECT_EQ(drawn, "RB BL BL BL RB ");
    // Making the masks must not have changed the bitmap that was added three times.
    EXPECT_EQ(Letters(plain.ConvertToImage()), "RL");
}

// The native list would take no image of a bitmap narrower than its images, yet answer an index,
// so that each later image would stand at the index of the one before.
TEST(ImageList, TakesANarrowBitmapAsAnImageWithATransparentRest) {
    qzImageList list(4, 1);
    EXPECT_EQ(list.Add(qzBitmap(Picture("RG"))), 0);
    // The red pixel is hidden by the colour and the two columns on the right by the filling, so
    // only the green one is left.
    EXPECT_EQ(list.Add(qzBitmap(Picture("GR")), qzColour(255, 0, 0)), 1);
    EXPECT_EQ(list.Add(qzBitmap(Picture("RGLW"))), 2);
    ASSERT_EQ(list.GetImageCount(), 3);
    const auto drawn = [&](int index) {
        return DrawnOnBlue(4, [&](qzDC& dc) { list.Draw(index, dc, 0, 0); });
    };
    EXPECT_EQ(drawn(0), "RGBB");
    EXPECT_EQ(drawn(1), "GBBB");
    // This image fills the full width. Drawn at index 2, it shows that the narrow ones before it
    // each took exactly one place; its L is transparent.
    EXPECT_EQ(drawn(2), "RGBW");
}

// The same rule for the height: a bitmap of one row in a list of two leaves the lower row
// transparent, whether or not a mask colour is given.
TEST(ImageList, TakesALowBitmapAsAnImageWithATransparentRest) {
    qzImageList list(2, 2);
    EXPECT_EQ(list.Add(qzBitmap(Picture("RG"))), 0);
    EXPECT_EQ(list.Add(qzBitmap(Picture("GR")), qzColour(255, 0, 0)), 1);
    const auto drawn = [&](int index) {
        const qzBitmap ground(Picture("BB/BB"));
        qzMemoryDC dc;
        dc.SelectObject(ground);
        list.Draw(index, dc, 0, 0);
        dc.SelectObject(qzNullBitmap);
        return Letters(ground.ConvertToImage());
    };
    EXPECT_EQ(drawn(0), "RG/BB");
    EXPECT_EQ(drawn(1), "GB/BB");
}

// A replacing bitmap is taken as an added one is, not stretched.
TEST(ImageList, ReplacesAnImageByASmallBitmapWithATransparentRest) {
    qzImageList list(4, 2);
    ASSERT_EQ(list.Add(qzBitmap(Picture("RGRW/RGRW"))), 0);
    EXPECT_TRUE(list.Replace(0, qzBitmap(Picture("GR"))));
    const qzBitmap ground(Picture("BBBB/BBBB"));
    qzMemoryDC dc;
    dc.SelectObject(ground);
    list.Draw(0, dc, 0, 0);
    dc.SelectObject(qzNullBitmap);
    // Nothing of the old image may shine through: the columns and the row that the small bitmap
    // does not reach show the blue ground.
    EXPECT_EQ(Letters(ground.ConvertToImage()), "GRBB/BBBB");
}

TEST(ImageList, TakesAMaskThatAContextHolds) {
    qzImageList list(2, 1);
    const qzBitmap mask("\x02", 2, 1);
    qzMemoryDC holder;
    // GDI lets a bitmap be selected into only one context at a time, so the list cannot simply
    // select this mask into a context of its own.
    holder.SelectObject(mask);
    EXPECT_EQ(list.Add(qzBitmap(Picture("RL")), mask), 0);
    EXPECT_TRUE(list.Replace(0, qzBitmap(Picture("GL")), mask));
    EXPECT_EQ(Drawn(list, 0), "BL");
    // The holder must still have its bitmap; taking it out for the work and forgetting it would
    // show here.
    EXPECT_EQ(::GetCurrentObject(holder.GetHDC(), OBJ_BITMAP), mask.GetHBITMAP());
}

TEST(ImageList, ReplacesRemovesAndFillsTheBackground) {
    qzImageList list(2, 1);
    // Four pixels in a list of width 2 make two images, "RR" and "GG".
    list.Add(qzBitmap(Picture("RRGG")));
    EXPECT_TRUE(list.Remove(0));
    // Removing the first image moves the second down to index 0.
    EXPECT_EQ(Drawn(list, 0), "GG");
    EXPECT_TRUE(list.Replace(0, qzBitmap(Picture("R."))));
    // An index beyond the list is refused and leaves the images as they are.
    EXPECT_FALSE(list.Replace(5000, qzIcon(qzBitmap(Picture("RR")))));
    const auto drawOnGreen = [&](qzDC& dc) {
        // With the solid background asked for, the transparent pixel takes the colour of the
        // context's background brush in place of the blue ground.
        dc.SetBackground(qzBrush(qzColour(0, 255, 0), qzSOLID));
        list.Draw(0, dc, 0, 0, qzIMAGELIST_DRAW_NORMAL, true);
    };
    EXPECT_EQ(DrawnOnBlue(2, drawOnGreen), "RG");
    EXPECT_TRUE(list.RemoveAll());
    EXPECT_EQ(list.GetImageCount(), 0);

    const LogCapture log;
    // An invalid icon gives -1 and one message, and the list stays empty.
    EXPECT_EQ(list.Add(qzNullIcon), -1);
    EXPECT_EQ(log.Text(), "Couldn't add an image to the image list.");
}

TEST(ArtProvider, SuppliesEveryStockPictureInItsSize) {
    const std::pair<qzSize, std::vector<const char*>> groups[] = {
        {{10, 10}, {qzART_TICK_MARK, qzART_CROSS_MARK}},
        {{16, 15},
         {qzART_HELP_SIDE_PANEL, qzART_ADD_BOOKMARK, qzART_DEL_BOOKMARK, qzART_FILE_OPEN,
          qzART_PRINT}},
        {{16, 16},
         {qzART_HELP_SETTINGS, qzART_HELP_BOOK, qzART_HELP_FOLDER, qzART_HELP_PAGE, qzART_GO_BACK,
          qzART_GO_FORWARD, qzART_GO_UP, qzART_GO_DOWN, qzART_GO_TO_PARENT, qzART_FOLDER,
          qzART_EXECUTABLE_FILE, qzART_NORMAL_FILE}},
        {{20, 20},
         {qzART_GO_HOME, qzART_REPORT_VIEW, qzART_LIST_VIEW, qzART_NEW_DIR, qzART_GO_DIR_UP}},
        {{32, 32},
         {qzART_HELP, qzART_TIP, qzART_ERROR, qzART_INFORMATION, qzART_WARNING, qzART_QUESTION}},
    };
    const LogCapture log;
    for (const auto& [size, ids] : groups) {
        for (const char* id : ids) {
            // No size is passed, so each picture arrives in its own.
            const qzBitmap bitmap = qzArtProvider::GetBitmap(id, qzART_MESSAGE_BOX_C);
            EXPECT_EQ(bitmap.GetSize(), size) << id;
            // Each stock picture has at least one transparent pixel; a lost mask would leave none.
            EXPECT_NE(Letters(bitmap.ConvertToImage()).find('.'), std::string::npos) << id;
        }
    }
    EXPECT_EQ(log.Text(), "");
}

TEST(ArtProvider, AsksTheTopProviderOnceForEachRequest) {
    // Taken before the push, to compare with once the provider is gone.
    const qzBitmap stock = qzArtProvider::GetBitmap(qzART_TIP);
    auto* provider = new TipProvider;
    // A provider that is not on the stack is refused and left alone, so it can still be pushed.
    EXPECT_FALSE(qzArtProvider::RemoveProvider(provider));
    qzArtProvider::PushProvider(provider);
    // The second round repeats the same requests, which must all be answered from the store.
    for (int round = 0; round < 2; ++round) {
        const qzBitmap scaled = qzArtProvider::GetBitmap(qzART_TIP, qzART_OTHER_C, {4, 1});
        // The picture "R." is stretched from 2 to 4 pixels, and its mask with it.
        EXPECT_EQ(Letters(scaled.ConvertToImage()), "RR..");
        EXPECT_EQ(qzArtProvider::GetBitmap(qzART_TIP, qzART_OTHER_C, {-1, 3}).GetSize(),
                  qzSize(2, 3));
        EXPECT_EQ(Drawn(qzArtProvider::GetIcon(qzART_TIP), 2), "RB");
        // The provider has no folder and answers null, so the stock provider below supplies it.
        EXPECT_TRUE(qzArtProvider::GetBitmap(qzART_FOLDER).Ok());
        EXPECT_FALSE(qzArtProvider::GetIcon("unknown").Ok());
        // Five different requests, five questions. The number is still 5 after the second round,
        // so the failure for "unknown" is remembered as well.
        EXPECT_EQ(provider->questions, 5);
    }
    EXPECT_TRUE(qzArtProvider::PopProvider());
    // The stored answers must go with the provider, or the 2 x 1 picture would still come back.
    EXPECT_EQ(qzArtProvider::GetBitmap(qzART_TIP).GetSize(), stock.GetSize());

    qzArtProvider::CleanUpProviders();
    // With the stack empty there is nothing to pop, and not even the stored stock pictures may
    // answer.
    EXPECT_FALSE(qzArtProvider::PopProvider() || qzArtProvider::GetBitmap(qzART_TIP).Ok());
    qzArtProvider::InitStdProvider();
}
