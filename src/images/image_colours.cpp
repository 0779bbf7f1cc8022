// Which colours an image uses.
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/images/image_histogram.h>

#include "images/pixels.h"

#include <vector>

using namespace qz;

namespace {

/// One bit for each of the 2^24 colours.
class ColourSet {
public:
    bool Contains(Rgb colour) const { return m_bits[colour.Key()]; }

    /// True when the colour is new.
    bool Insert(Rgb colour) {
        const bool isNew = !Contains(colour);
        m_bits[colour.Key()] = true;
        return isNew;
    }

private:
    // The packed bits take 2 MiB of heap, cleared for each new set, so a set can be a local
    // variable without straining the stack. Key() must stay below 2^24, as the index isn't
    // checked.
    std::vector<bool> m_bits = std::vector<bool>(1 << 24);
};

// Counts red, then green, then blue, never reaching 255. False after the last colour.
bool StepToNextCandidate(Rgb& colour) {
    // A component that reaches 255 goes back to 0 and carries into the next: (254, 7, 0) becomes
    // (0, 8, 0).
    for (qzUint8* component : {&colour.red, &colour.green, &colour.blue}) {
        if (++*component != 255)
            return true;
        *component = 0;
    }
    return false;
}

} // namespace

// Marks the colours in use, then walks from `start` until one is free. `start` itself is tried
// first, so an empty range without `alsoUsed` returns it at once.
std::optional<Rgb> qz::FindUnusedColour(const Rgb* first, const Rgb* last,
                                        std::optional<Rgb> alsoUsed, Rgb start) {
    ColourSet used;
    for (; first != last; ++first)
        used.Insert(*first);
    if (alsoUsed)
        used.Insert(*alsoUsed);

    Rgb candidate = start;
    while (used.Contains(candidate)) {
        // The walk doesn't come back to candidates before `start`, so failure means only that none
        // was free from there on.
        if (!StepToNextCandidate(candidate)) {
            qzLogError("%s", qzTranslate("GetUnusedColour:: No Unused Color in image "));
            return std::nullopt;
        }
    }
    return candidate;
}

// Gives up once the count passes `stopAfter`: with a limit of 256, a picture of 300 colours
// returns 257.
unsigned long qzImage::CountColours(unsigned long stopAfter) const {
    ColourSet seen;
    unsigned long count = 0;
    for (const Rgb pixel : Pixels(*this)) {
        count += seen.Insert(pixel);
        if (count > stopAfter)
            break;
    }
    return count;
}

unsigned long qzImage::ComputeHistogram(qzImageHistogram& histogram) const {
    histogram.clear();
    unsigned long count = 0;
    for (const Rgb pixel : Pixels(*this)) {
        qzImageHistogramEntry& entry = histogram[pixel.Key()];
        // A value of 0 marks an entry that the lookup has just made, so indices follow first
        // appearance. Pixels A, B, A give A index 0 and value 2, B index 1 and value 1, and a
        // result of 2.
        if (entry.value++ == 0)
            entry.index = count++;
    }
    return count;
}

// Null outputs are skipped, and on failure none is written.
bool qzImage::FindFirstUnusedColour(unsigned char* red, unsigned char* green, unsigned char* blue,
                                    unsigned char startRed, unsigned char startGreen,
                                    unsigned char startBlue) const {
    const Pixels pixels(*this);
    const std::optional<Rgb> unused = FindUnusedColour(pixels.begin(), pixels.end(), std::nullopt,
                                                       {startRed, startGreen, startBlue});
    if (!unused)
        return false;
    const Rgb candidate = *unused;
    if (red)
        *red = candidate.red;
    if (green)
        *green = candidate.green;
    if (blue)
        *blue = candidate.blue;
    return true;
}

bool qzImage::SetMaskFromImage(const qzImage& mask, unsigned char red, unsigned char green,
                               unsigned char blue) {
    if (mask.GetWidth() != GetWidth() || mask.GetHeight() != GetHeight()) {
        qzLogError("%s", qzTranslate("Image and Mask have different sizes"));
        return false;
    }
    Rgb unused;
    // The colour is found before any pixel is painted, so a failure leaves the image as it was.
    if (!FindFirstUnusedColour(&unused.red, &unused.green, &unused.blue)) {
        qzLogError("%s", qzTranslate(kNoColourForTheMask));
        return false;
    }

    // Both images are walked in step, which the equal sizes checked above allow.
    const Rgb* counterpart = Pixels(mask).begin();
    for (Rgb& pixel : Pixels(*this)) {
        if (*counterpart++ == Rgb{red, green, blue})
            pixel = unused;
    }
    qz::SetMaskColour(*this, unused);
    return true;
}
