#pragma once

#include <qz/core/hash.h>

struct qzImageHistogramEntry {
    unsigned long index = 0; ///< The colour's place in the order of first appearance.
    unsigned long value = 0; ///< The number of pixels that have it.
};

/// The colours of an image, as filled by qzImage::ComputeHistogram().
class qzImageHistogram : public qzHashMap<unsigned long, qzImageHistogramEntry> {
public:
    static constexpr unsigned long MakeKey(unsigned char red, unsigned char green,
                                           unsigned char blue) {
        return red << 16 | green << 8 | blue;
    }
};
