// Conversions between bitmaps and images.
#include <qz/graphics/bitmap.h>
#include <qz/graphics/display.h>
#include <qz/graphics/palette.h>

#include "core/checked_size.h"
#include "graphics/native_bitmap.h"
#include "images/dib_format.h"
#include "images/pixels.h"

#include <algorithm>

using namespace qz;

namespace {

constexpr int kTrueColourBits = 24;
constexpr int kAlphaBits = 32;
// A large image goes to Windows in strips, so that it is not held a second time.
constexpr qzInt64 kStripSize = 0x240000;
// The colour that ApplyMask() gives to transparent pixels unless a visible pixel already uses it.
constexpr Rgb kUsualMaskColour = {16, 16, 16};

UniqueBitmap CreateColourBitmap(const Pixels& pixels, HPALETTE palette) {
    const qzInt64 rowSize = GetDibRowSize(pixels.width, kTrueColourBits);
    // A row 1024 pixels wide takes 3072 bytes, so a strip holds 768 rows, and an image 2000 high
    // goes in strips of 768, 768 and 464. The lower limit of 1 lets a row longer than a whole
    // strip through.
    const int stripHeight = std::clamp<qzInt64>(kStripSize / rowSize, 1, pixels.height);
    const Block<> strip = TryAllocate(rowSize * stripHeight);

    const ScreenDC screen;
    UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, pixels.width, pixels.height));
    const UniqueDC memory(::CreateCompatibleDC(screen));
    const ScopedSelect selected(memory, bitmap);
    // One test after all the setup covers a failed allocation, bitmap or context, since the
    // selection cannot succeed without the last two.
    if (!strip || !selected)
        return UniqueBitmap();

    const ScopedPalette selectedPalette(memory, palette);
    for (int top = 0; top < pixels.height; top += stripHeight) {
        const int height = std::min(stripHeight, pixels.height - top);
        for (int y = 0; y < height; ++y)
            SwapRedAndBlue(pixels.RowBytes(top + y), &strip[rowSize * y], pixels.width);
        // Each strip is described as a top-down DIB of its own, so its source rows start at 0 and
        // only the target position moves.
        const BITMAPINFO info = {MakeDibHeader(pixels.width, -height, kTrueColourBits), {}};
        ::SetDIBitsToDevice(memory, 0, top, pixels.width, height, 0, 0, 0, height, strip.get(),
                            &info, DIB_RGB_COLORS);
    }
    return bitmap;
}

// The pixel that Windows blends: where the image has been painted since it was loaded, its own
// colour holds, and it is opaque unless painted with the mask colour.
qzUint32 BlendedPixel(Rgb colour, std::optional<Rgb> maskColour, const Rgba& loaded) {
    // Without a mask colour the comparison is false for every pixel, so none counts as a hole.
    const bool isHole = colour == maskColour;
    const bool wasHole = loaded.alpha < kLeastVisibleAlpha;
    const Rgb shown = isHole ? loaded.colour : colour;
    // Alpha as loaded holds while the pixel remains a hole or remains visible. One loaded with
    // alpha 0 and since painted pure red becomes 0xFFFF0000; a visible one painted with the mask
    // colour gets alpha 0 and its loaded colour back.
    const qzUint8 alpha = isHole == wasHole ? loaded.alpha : isHole ? 0 : 255;
    return qzUint32{alpha} << 24 | shown.red << 16 | shown.green << 8 | shown.blue;
}

// A section of straight, not premultiplied, alpha, which is what icons hold.
UniqueBitmap CreateTranslucentBitmap(const Pixels& pixels, std::optional<Rgb> maskColour,
                                     const Translucency& loaded) {
    const BITMAPINFO info = {MakeDibHeader(pixels.width, -pixels.height, kAlphaBits), {}};
    void* bits = nullptr;
    UniqueBitmap bitmap(::CreateDIBSection(ScreenDC(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The pixel memory belongs to the section and goes away with the bitmap, so nothing frees
    // `bits` separately.
    if (!bitmap || !bits)
        return UniqueBitmap();
    auto* const out = static_cast<qzUint32*>(bits);
    size_t hidden = 0;
    // Rows of 32-bit pixels need no padding, so one index runs through the whole section. Hidden
    // colours exist only for pixels whose alpha keeps one, and `hidden` counts those, so the loop
    // must visit all pixels in order.
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Rgb colour = pixels.begin()[i];
        const qzUint8 alpha = loaded.alpha[i];
        const Rgb original =
            Translucency::KeepsColour(alpha) ? loaded.GetHiddenColour(hidden++) : colour;
        out[i] = BlendedPixel(colour, maskColour, {original, alpha});
    }
    return bitmap;
}

UniqueBitmap CreateMaskBitmap(const Pixels& pixels, Rgb maskColour) {
    const size_t rowSize = GetMonoRowSize(pixels.width);
    const Block<> bits = TryAllocate(qzInt64(rowSize) * pixels.height);
    if (!bits)
        return UniqueBitmap();
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1. Set
            // bits are white and mean visible; pixels of the mask colour rely on the block
            // starting out zeroed.
            if (pixels.Row(y)[x] != maskColour)
                bits[rowSize * y + x / 8] |= 0x80 >> x % 8;
        }
    }
    return CreateMonoBitmap(pixels.width, pixels.height, bits.get());
}

// Asks Windows for 24-bit rows whatever the bitmap's own format, then copies them without their
// padding into the image. Alpha is not carried over. A failed allocation or read gives the null
// image.
qzImage ReadPixels(HBITMAP bitmap, const qzSize& size) {
    const qzImage image(size.width, size.height);
    const Pixels pixels(image);
    const qzInt64 rowSize = GetDibRowSize(pixels.width, kTrueColourBits);
    const Block<> rows = TryAllocate(rowSize * pixels.height);
    FullDibInfo info = {MakeDibHeader(pixels.width, -pixels.height, kTrueColourBits), {}};
    if (!image.Ok() || !rows ||
        !::GetDIBits(ScreenDC(), bitmap, 0, pixels.height, rows.get(), info.Get(), DIB_RGB_COLORS))
        return qzNullImage;
    for (int y = 0; y < pixels.height; ++y)
        SwapRedAndBlue(&rows[rowSize * y], pixels.RowBytes(y), pixels.width);
    return image;
}

// `mask` is black where the image is transparent.
void ApplyMask(qzImage& image, const qzImage& mask) {
    const Pixels pixels(image);
    const Rgb* const maskPixels = Pixels(mask).begin();
    // An opaque pixel of the usual colour would turn into a hole, so such an image needs another
    // key. A transparent pixel of that colour does no harm, as it receives the key anyway.
    const bool isUsualColourFree =
        std::equal(pixels.begin(), pixels.end(), maskPixels, [](Rgb colour, Rgb inMask) {
            return colour != kUsualMaskColour || inMask == kBlack;
        });
    Rgb key = kUsualMaskColour;
    if (!isUsualColourFree)
        image.FindFirstUnusedColour(&key.red, &key.green, &key.blue);

    // Both images must have the same size, because the mask is walked pixel by pixel alongside the
    // image.
    std::transform(pixels.begin(), pixels.end(), maskPixels, pixels.begin(),
                   [key](Rgb colour, Rgb inMask) { return inMask == kBlack ? key : colour; });
    SetMaskColour(image, key);
}

} // namespace

bool qzBitmap::CreateFromImage(const qzImage& image, int depth) {
    // Tested before UnRef(), so a bad image leaves the bitmap as it was.
    if (!image.Ok())
        return false;
    UnRef();
    const Pixels pixels(image);
    SetSize(pixels.width, pixels.height);
    // For an opaque image the depth is only recorded; the bitmap itself is made to match the
    // screen.
    SetDepth(depth == -1 ? qzDisplayDepth() : depth);
    SetPalette(image.GetPalette());

    if (const std::optional<Rgb> maskColour = GetMaskColour(image)) {
        UniqueBitmap mask = CreateMaskBitmap(pixels, *maskColour);
        if (!mask)
            return false;
        SetMask(new qzMask(mask.Release()));
    }
    // Translucent images have 32 bits whatever depth was asked for. They keep the mask set above
    // as well, if they have a mask colour.
    if (const Translucency* translucent = GetTranslucency(image)) {
        SetDepth(kAlphaBits);
        SetHBITMAP(CreateTranslucentBitmap(pixels, GetMaskColour(image), *translucent).Release());
    } else {
        SetHBITMAP(CreateColourBitmap(pixels, image.GetPalette().GetHPALETTE()).Release());
    }
    return Ok();
}

qzImage qzBitmap::ConvertToImage() const {
    qzImage image = Ok() ? ReadPixels(GetHBITMAP(), GetSize()) : qzNullImage;
    if (!image.Ok() || !GetMask() || !GetMask()->GetMaskBitmap())
        return image;

    const qzImage mask = ReadPixels(GetMask()->GetMaskBitmap(), GetSize());
    // Fails as a whole instead of returning an image that has lost its transparency.
    if (!mask.Ok())
        return qzNullImage;
    ApplyMask(image, mask);
    return image;
}
