// Storage, single pixels, the mask and the options of an image.
#include <qz/images/image.h>

#include "core/checked_size.h"
#include "images/image_data.h"

#include <algorithm>
#include <cstring>
#include <tmmintrin.h>

using namespace qz;

QZ_DYNAMIC_CLASS(qzImage, qzObject)

qzImage qzNullImage;

namespace {

Rgb GetPixel(const qzImage& image, int x, int y) {
    const Pixels pixels(image);
    return pixels.Contains(x, y) ? pixels.Row(y)[x] : kBlack;
}

// A buffer of `count` pixels that begins as `pixels` do; null when it cannot be had.
unsigned char* CopyPixels(const Pixels& pixels, qzInt64 count) {
    Block<Rgb> copy = TryAllocate<Rgb>(count);
    if (copy)
        std::copy_n(pixels.begin(), std::min<qzInt64>(count, pixels.size()), copy.get());
    return reinterpret_cast<unsigned char*>(copy.release());
}

// Five pixels at a time. Each step moves 16 bytes, so the last pixels are left to the caller.
__attribute__((target("ssse3"))) size_t SwapInBlocks(const qzUint8* from, qzUint8* to,
                                                     size_t count) {
    // Each pixel's first and third byte change places. Byte 15, the first of a sixth pixel, is
    // stored as it is and written again by the next step or the caller.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    size_t done = 0;
    // The 16 bytes reach into a sixth pixel, so six must be left although a step finishes five. Of
    // 12 pixels, steps at 0 and 5 do 10 and the caller does 2.
    for (; done + 6 <= count; done += 5) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * done));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 3 * done), _mm_shuffle_epi8(block, order));
    }
    return done;
}

} // namespace

void qz::SwapRedAndBlue(const qzUint8* from, qzUint8* to, size_t count) {
    const size_t done = __builtin_cpu_supports("ssse3") ? SwapInBlocks(from, to, count) : 0;
    // Does the pixels left over, or the whole run where the processor lacks SSSE3.
    for (size_t i = 3 * done; i < 3 * count; i += 3) {
        to[i] = from[i + 2];
        to[i + 1] = from[i + 1];
        to[i + 2] = from[i];
    }
}

bool qz::TranslucencyBuilder::Begin(const Pixels& pixels) {
    return Begin(TryAllocate<qzUint8>(qzInt64(pixels.size())));
}

// Takes over a buffer that needs one byte for each pixel to come. False when the buffer is null,
// after which nothing may be kept.
bool qz::TranslucencyBuilder::Begin(Block<qzUint8> alpha) {
    m_kept = std::make_shared<Translucency>();
    m_kept->alpha = std::move(alpha);
    m_next = 0;
    return m_kept->alpha != nullptr;
}

// Calls follow on from one another through `m_next`, so a picture can be handed over in parts, in
// the order of its pixels.
void qz::TranslucencyBuilder::KeepMasked(const Rgb* colours, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const bool isHole = colours[i] == kMagenta;
        m_kept->alpha[m_next++] = isHole ? 0 : 255;
        m_kept->hasHoles |= isHole;
    }
}

bool qz::TranslucencyBuilder::Keep(const Rgba* in, size_t count, Rgb* out) {
    for (size_t i = 0; i < count; ++i) {
        const Rgba pixel = in[i];
        m_kept->alpha[m_next++] = pixel.alpha;
        // A hidden colour is stored without its position; its place in the order, together with
        // the alpha values, tells which pixel it belongs to.
        if (Translucency::KeepsColour(pixel.alpha) && !KeepHiddenColour(pixel.colour))
            return false;
        if (pixel.alpha < kLeastVisibleAlpha) {
            m_kept->hasHoles = true;
            out[i] = kMagenta;
        } else {
            // A visible pixel that happens to be magenta is changed slightly, or the mask would
            // hide it.
            out[i] = pixel.colour == kMagenta ? kMagentaLessRed : pixel.colour;
        }
    }
    return true;
}

bool qz::TranslucencyBuilder::KeepHiddenColour(Rgb colour) {
    Translucency& kept = *m_kept;
    // Colours go into pieces of a fixed size, so that growth does not copy those already kept. The
    // count is a multiple of that size when the last piece is full, and also at 0, when there is
    // none yet.
    if (kept.hiddenCount % Translucency::kPieceSize == 0) {
        Block<Rgb> piece = TryAllocate<Rgb>(Translucency::kPieceSize);
        if (!piece)
            return false;
        kept.hidden.push_back(std::move(piece));
    }
    kept.hidden.back()[kept.hiddenCount++ % Translucency::kPieceSize] = colour;
    return true;
}

// Hands the kept record over to the image, which leaves the builder empty, so a second call does
// nothing until Begin has run again.
void qz::TranslucencyBuilder::Finish(qzImage& image) {
    if (!image.Ok() || !m_kept)
        return;
    // A picture whose every pixel is at least half opaque has nothing to mask.
    if (m_kept->hasHoles)
        SetMaskColour(image, kMagenta);
    static_cast<qzImageRefData*>(image.GetRefData())->m_translucency = std::move(m_kept);
}

void qz::SetTranslucentPixels(qzImage& image, Block<Rgba> translucent) {
    const Pixels pixels(image);
    if (!translucent || !image.Ok())
        return;
    TranslucencyBuilder builder;
    if (builder.Begin(pixels) && builder.Keep(translucent.get(), pixels.size(), pixels.begin())) {
        builder.Finish(image);
        return;
    }
    // Memory ran short. Keep may have changed some pixels by then, but `translucent` is untouched,
    // so the colours are worked out again from the first pixel on, and the alpha values are given
    // up.
    bool hasHoles = false;
    std::transform(translucent.get(), translucent.get() + pixels.size(), pixels.begin(),
                   [&hasHoles](const Rgba& in) {
                       hasHoles |= in.alpha < kLeastVisibleAlpha;
                       return in.alpha < kLeastVisibleAlpha ? kMagenta
                              : in.colour == kMagenta       ? kMagentaLessRed
                                                            : in.colour;
                   });
    if (hasHoles)
        SetMaskColour(image, kMagenta);
}

const Translucency* qz::GetTranslucency(const qzImage& image) {
    const auto data = static_cast<const qzImageRefData*>(image.GetRefData());
    // Ok() is asked first, because `data` may be null for an empty image.
    if (!image.Ok() || !data->m_translucency)
        return nullptr;
    // Holes that the mask no longer hides would be drawn from alpha alone.
    return image.HasMask() || !data->m_translucency->hasHoles ? data->m_translucency.get()
                                                              : nullptr;
}

qzImageRefData::qzImageRefData(int width, int height, unsigned char* data, bool isStatic)
    : m_width(width), m_height(height), m_data(data), m_isStatic(isStatic) {}

// A buffer that the record owns must come from malloc, as std::free gives it back; a static one
// stays with the caller.
qzImageRefData::~qzImageRefData() {
    if (!m_isStatic)
        std::free(m_data);
}

qzImageRefData::Option* qzImageRefData::FindOption(const qzString& name) {
    for (Option& option : m_options) {
        if (option.name.CmpNoCase(name.c_str()) == 0)
            return &option;
    }
    return nullptr;
}

qzImage::qzImage(int width, int height) {
    Create(width, height);
}

qzImage::qzImage(int width, int height, unsigned char* data, bool staticData) {
    Create(width, height, data, staticData);
}

qzImage::qzImage(const qzImage* image) {
    if (image)
        Ref(*image);
}

qzImage::qzImage(const qzImage& image) : qzObject() {
    Ref(image);
}

// Shares the record instead of copying it, so a pixel set through one image shows in the other;
// Copy() gives separate pixels.
qzImage& qzImage::operator=(const qzImage& image) {
    Ref(image);
    return *this;
}

bool qzImage::Create(int width, int height) {
    Destroy();
    const auto size = CheckedProduct({width, height, sizeof(Rgb)});
    if (!size || *size == 0)
        return false;
    // When the memory cannot be had, null is passed on, which leaves the image empty and returns
    // false.
    return Create(width, height, TryAllocate(*size).release());
}

bool qzImage::Create(int width, int height, unsigned char* data, bool staticData) {
    Destroy();
    if (data)
        SetRefData(new qzImageRefData(width, height, data, staticData));
    return Ok();
}

void qzImage::Destroy() {
    UnRef();
}

// Decides what a usable image is: a record can exist with no buffer or with a side of 0, and then
// counts as none here. Ok() rests on this, so a result that is not null needs no further test.
qzImageRefData* qzImage::GetImageData() const {
    const auto data = static_cast<qzImageRefData*>(GetRefData());
    return data && data->m_data && data->m_width > 0 && data->m_height > 0 ? data : nullptr;
}

bool qzImage::Ok() const {
    return GetImageData() != nullptr;
}

int qzImage::GetWidth() const {
    return Ok() ? GetImageData()->m_width : 0;
}

int qzImage::GetHeight() const {
    return Ok() ? GetImageData()->m_height : 0;
}

unsigned char* qzImage::GetData() const {
    return Ok() ? GetImageData()->m_data : nullptr;
}

void qzImage::SetData(unsigned char* data) {
    // Handing the image its own buffer must not free that buffer.
    if (Ok() && data != GetData())
        SetData(data, GetWidth(), GetHeight());
}

void qzImage::SetData(unsigned char* data, int width, int height) {
    // The image's own buffer goes with the old record, so the new one needs a copy.
    if (data && data == GetData())
        data = CopyPixels(Pixels(*this), qzInt64{width} * height);

    // Filled before UnRef, which may free the old record. GetRefData rather than GetImageData
    // keeps the mask even of a record without usable pixels. Options are not carried over.
    const auto fresh = new qzImageRefData(width, height, data, false);
    if (const auto old = static_cast<const qzImageRefData*>(GetRefData())) {
        fresh->m_hasMask = old->m_hasMask;
        fresh->m_maskColour = old->m_maskColour;
    }
    UnRef();
    SetRefData(fresh);
}

qzImage qzImage::Copy() const {
    qzImage copy(GetWidth(), GetHeight());
    // Null for an empty image or when memory runs out, and the copy is then empty.
    if (qzImageRefData* to = copy.GetImageData()) {
        const qzImageRefData* from = GetImageData();
        std::memcpy(to->m_data, from->m_data, Pixels(copy).size() * sizeof(Rgb));
        to->m_hasMask = from->m_hasMask;
        to->m_maskColour = from->m_maskColour;
        to->m_options = from->m_options;
        // The alpha values are shared with the original, not duplicated.
        to->m_translucency = from->m_translucency;
    }
    return copy;
}

void qzImage::SetRGB(int x, int y, unsigned char red, unsigned char green, unsigned char blue) {
    const Pixels pixels(*this);
    if (pixels.Contains(x, y))
        pixels.Row(y)[x] = {red, green, blue};
}

unsigned char qzImage::GetRed(int x, int y) const {
    return GetPixel(*this, x, y).red;
}

unsigned char qzImage::GetGreen(int x, int y) const {
    return GetPixel(*this, x, y).green;
}

unsigned char qzImage::GetBlue(int x, int y) const {
    return GetPixel(*this, x, y).blue;
}

void qzImage::Replace(unsigned char red1, unsigned char green1, unsigned char blue1,
                      unsigned char red2, unsigned char green2, unsigned char blue2) {
    const Pixels pixels(*this);
    std::replace(pixels.begin(), pixels.end(), Rgb{red1, green1, blue1}, Rgb{red2, green2, blue2});
}

// Also turns the mask on; SetMask(false) turns it off again and keeps the colour.
void qzImage::SetMaskColour(unsigned char red, unsigned char green, unsigned char blue) {
    if (qzImageRefData* data = GetImageData()) {
        data->m_maskColour = {red, green, blue};
        data->m_hasMask = true;
    }
}

void qzImage::SetMask(bool mask) {
    if (qzImageRefData* data = GetImageData())
        data->m_hasMask = mask;
}

bool qzImage::HasMask() const {
    return Ok() && GetImageData()->m_hasMask;
}

// The colour is given even while the mask is off, and 0 for an empty image, so HasMask() must tell
// whether it counts.
unsigned char qzImage::GetMaskRed() const {
    return Ok() ? GetImageData()->m_maskColour.red : 0;
}

unsigned char qzImage::GetMaskGreen() const {
    return Ok() ? GetImageData()->m_maskColour.green : 0;
}

unsigned char qzImage::GetMaskBlue() const {
    return Ok() ? GetImageData()->m_maskColour.blue : 0;
}

// Names match without regard to case, so setting "Quality" and then "quality" leaves one option,
// with the later spelling and value. On an empty image the option is dropped.
void qzImage::SetOption(const qzString& name, const qzString& value) {
    qzImageRefData* data = GetImageData();
    if (!data)
        return;
    if (qzImageRefData::Option* option = data->FindOption(name))
        *option = {name, value};
    else
        data->m_options.push_back({name, value});
}

void qzImage::SetOption(const qzString& name, int value) {
    SetOption(name, qzString::Format("%d", value));
}

// A missing option and an empty one look alike here; HasOption() tells them apart.
qzString qzImage::GetOption(const qzString& name) const {
    const qzImageRefData::Option* option = Ok() ? GetImageData()->FindOption(name) : nullptr;
    return option ? option->value : qzString();
}

// Reads the number at the start of the text: "12px" gives 12, and a missing option gives 0.
int qzImage::GetOptionInt(const qzString& name) const {
    return std::atol(GetOption(name).c_str());
}

bool qzImage::HasOption(const qzString& name) const {
    return Ok() && GetImageData()->FindOption(name);
}
