/// \file
/// Brushes, which fill areas.
#pragma once

#include <qz/graphics/colour.h>
#include <qz/graphics/gdi_object.h>
#include <qz/graphics/tool_styles.h>

class qzBitmap;
class qzBrushRefData;

/// The Windows brush is made when its handle is first asked for. The getters of a brush without
/// data answer 0, null or qzNullColour.
class QZ_API qzBrush : public qzGDIObject {
    QZ_CLASS(qzBrush)

public:
    qzBrush() = default;
    qzBrush(const qzColour& colour, int style = qzSOLID);
    /// The style is qzSTIPPLE_MASK_OPAQUE when the bitmap has a mask, else qzSTIPPLE.
    explicit qzBrush(const qzBitmap& stipple);
    qzBrush(const qzBrush&) = default;
    /// Keeps its own record, and so its handle, when the other brush is equal to it.
    qzBrush& operator=(const qzBrush& other);

    bool Ok() const { return GetRefData() != nullptr; }
    qzColour GetColour() const;
    int GetStyle() const;
    qzBitmap* GetStipple() const;

    QZHANDLE GetResourceHandle() const override;
    QZHBRUSH GetHBRUSH() const { return static_cast<QZHBRUSH>(GetResourceHandle()); }

    virtual void SetColour(const qzColour& colour);
    virtual void SetColour(unsigned char red, unsigned char green, unsigned char blue);
    virtual void SetStyle(int style);
    virtual void SetStipple(const qzBitmap& stipple);

    /// Compares style, colour and the identity of the stipple.
    bool operator==(const qzBrush& other) const;
    bool operator!=(const qzBrush& other) const { return !(*this == other); }

protected:
    qzObjectRefData* CreateRefData() const override;
    qzObjectRefData* CloneRefData(const qzObjectRefData* data) const override;

private:
    qzBrushRefData* GetBrushData() const;
    qzBrushRefData& PrepareChange();
};

extern QZ_API qzBrush qzNullBrush;
