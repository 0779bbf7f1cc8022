/// \file
/// Drawing into bitmaps.
#pragma once

#include <qz/graphics/dc.h>

/// Starts with the black pen and the white brush.
class QZ_API qzMemoryDC : public qzDC {
    QZ_CLASS(qzMemoryDC)

public:
    /// Compatible with the screen.
    qzMemoryDC();
    /// Compatible with `dc`.
    explicit qzMemoryDC(qzDC* dc);

    /// Makes `bitmap` the surface; qzNullBitmap lets the present one go. A bitmap can be in one
    /// context at a time: given one that is selected elsewhere, this context is left without any.
    virtual void SelectObject(const qzBitmap& bitmap);

protected:
    void DoGetSize(int* width, int* height) const override;

private:
    bool CreateCompatible(const qzDC* dc);
    void Init();
};
