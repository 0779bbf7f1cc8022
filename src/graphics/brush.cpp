/*
 * Describes a brush by style, colour and stipple bitmap, and makes the Windows brush from them
 * only when its handle is first asked for. Setters go through PrepareChange(), which gives the
 * brush data of its own and drops the native brush, so that the next GetResourceHandle() builds
 * one from the new values. Assignment shares data between brushes.
 */
#include <qz/graphics/brush.h>

#include <qz/graphics/bitmap.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"

class qzBrushRefData : public qzGDIRefData {
public:
    qzBrushRefData(const qzColour& colour, int style, const qzBitmap& stipple = qzBitmap())
        : m_style(style), m_stipple(stipple), m_colour(colour) {}

    // The native handle takes no part, so a brush that has made its handle still equals one that
    // has not.
    bool operator==(const qzBrushRefData& other) const {
        return m_style == other.m_style && m_colour == other.m_colour &&
               m_stipple == other.m_stipple;
    }

    void DoSetStipple(const qzBitmap& stipple) {
        m_stipple = stipple;
        // A stipple with a mask switches to the style that draws the mask's pattern instead of the
        // bitmap.
        m_style = stipple.GetMask() ? qzSTIPPLE_MASK_OPAQUE : qzSTIPPLE;
    }

    HBRUSH GetHBRUSH() {
        // A failed creation leaves the handle null, so the next call tries again.
        if (!m_handle)
            m_handle.Reset(CreateNativeBrush());
        return m_handle;
    }

    void Free() { m_handle.Reset(); }

    int m_style;
    qzBitmap m_stipple;
    qzColour m_colour;

private:
    HBRUSH CreateNativeBrush() const {
        // Hatched styles are settled first; in the switch they would fall to the default and come
        // out solid.
        if (const auto hatch = qz::HatchOf(m_style))
            return ::CreateHatchBrush(*hatch, m_colour.GetPixel());
        const qzMask* mask = m_stipple.GetMask();
        switch (m_style) {
        case qzTRANSPARENT: return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
        case qzSTIPPLE_MASK_OPAQUE:
            // The style can also be set without a masked stipple, and then there is no brush to
            // return.
            return mask ? ::CreatePatternBrush(mask->GetMaskBitmap()) : nullptr;
        case qzSTIPPLE: return ::CreatePatternBrush(m_stipple.GetHBITMAP());
        default: return ::CreateSolidBrush(m_colour.GetPixel());
        }
    }

    qz::UniqueBrush m_handle;
};

QZ_DYNAMIC_CLASS(qzBrush, qzGDIObject)

qzBrush qzNullBrush;

qzBrush::qzBrush(const qzColour& colour, int style) {
    SetRefData(new qzBrushRefData(colour, style));
}

qzBrush::qzBrush(const qzBitmap& stipple) {
    PrepareChange().DoSetStipple(stipple);
}

qzBrush& qzBrush::operator=(const qzBrush& other) {
    // Equal brushes keep their own data, along with any native brush already made.
    if (*this != other)
        Ref(other);
    return *this;
}

bool qzBrush::operator==(const qzBrush& other) const {
    // Two brushes without data are equal; one with data never equals one without.
    if (!Ok() || !other.Ok())
        return Ok() == other.Ok();
    return *GetBrushData() == *other.GetBrushData();
}

qzBrushRefData* qzBrush::GetBrushData() const {
    return static_cast<qzBrushRefData*>(GetRefData());
}

qzObjectRefData* qzBrush::CreateRefData() const {
    return new qzBrushRefData(qzColour(), qzSOLID);
}

// Copies the description but not the native handle, which has a single owner; the clone makes its
// own on demand.
qzObjectRefData* qzBrush::CloneRefData(const qzObjectRefData* data) const {
    const auto* original = static_cast<const qzBrushRefData*>(data);
    return new qzBrushRefData(original->m_colour, original->m_style, original->m_stipple);
}

qzColour qzBrush::GetColour() const {
    return Ok() ? GetBrushData()->m_colour : qzColour();
}

int qzBrush::GetStyle() const {
    return Ok() ? GetBrushData()->m_style : 0;
}

// Points into the brush's own data. Changes belong in SetStipple(), which also updates the style
// and drops the native brush.
qzBitmap* qzBrush::GetStipple() const {
    return Ok() ? &GetBrushData()->m_stipple : nullptr;
}

QZHANDLE qzBrush::GetResourceHandle() const {
    return Ok() ? GetBrushData()->GetHBRUSH() : nullptr;
}

qzBrushRefData& qzBrush::PrepareChange() {
    AllocExclusive();
    GetBrushData()->Free();
    return *GetBrushData();
}

void qzBrush::SetColour(const qzColour& colour) {
    PrepareChange().m_colour = colour;
}

void qzBrush::SetColour(unsigned char red, unsigned char green, unsigned char blue) {
    PrepareChange().m_colour.Set(red, green, blue);
}

void qzBrush::SetStyle(int style) {
    PrepareChange().m_style = style;
}

void qzBrush::SetStipple(const qzBitmap& stipple) {
    PrepareChange().DoSetStipple(stipple);
}
