/// \file
/// Logical palettes, for displays and bitmaps of at most 256 colours.
#pragma once

#include <qz/graphics/gdi_object.h>

class QZ_API qzPalette : public qzGDIObject {
    QZ_CLASS(qzPalette)

public:
    qzPalette() = default;
    qzPalette(int count, const unsigned char* red, const unsigned char* green,
              const unsigned char* blue);

    /// False when Windows makes no palette, or `count` is not between 1 and 65535.
    bool Create(int count, const unsigned char* red, const unsigned char* green,
                const unsigned char* blue);

    bool FreeResource(bool force = false) override;
    virtual bool Ok() const { return GetRefData() != nullptr; }

    /// The index of the nearest entry; 0 for a palette without data.
    int GetPixel(unsigned char red, unsigned char green, unsigned char blue) const;
    /// False for an index that the palette does not hold, or above 255.
    bool GetRGB(int index, unsigned char* red, unsigned char* green, unsigned char* blue) const;

    QZHPALETTE GetHPALETTE() const;
    /// Takes the handle over, for every palette that shares this one's data. The handle held before
    /// is not deleted.
    void SetHPALETTE(QZHPALETTE handle);

    /// Whether both share one record.
    bool operator==(const qzPalette& other) const { return GetRefData() == other.GetRefData(); }
    bool operator!=(const qzPalette& other) const { return !(*this == other); }
};

extern QZ_API qzPalette qzNullPalette;
