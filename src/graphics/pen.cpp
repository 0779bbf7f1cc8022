#include <qz/graphics/pen.h>

#include <qz/graphics/bitmap.h>
#include <qz/system/utils.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"

#include <algorithm>
#include <vector>

namespace {

struct PenAttributes {
    int width = 1;
    int style = qzSOLID;
    int join = qzJOIN_ROUND;
    int cap = qzCAP_ROUND;
    qzBitmap stipple;
    int dashCount = 0;
    const qzDash* dashes = nullptr;
    qzColour colour;
};

bool HasGeometricPens() {
    const int system = qzGetOsVersion();
    return system == qzOS_WINDOWS_NT || system == qzOS_WINDOWS_95;
}

DWORD NativeStyle(int style) {
    switch (style) {
    case qzDOT: return PS_DOT;
    case qzLONG_DASH:
    case qzSHORT_DASH: return PS_DASH;
    case qzDOT_DASH: return PS_DASHDOT;
    case qzUSER_DASH: return HasGeometricPens() ? PS_USERSTYLE : PS_DOT;
    default: return PS_SOLID;
    }
}

DWORD NativeJoin(int join) {
    switch (join) {
    case qzJOIN_BEVEL: return PS_JOIN_BEVEL;
    case qzJOIN_MITER: return PS_JOIN_MITER;
    default: return PS_JOIN_ROUND;
    }
}

DWORD NativeCap(int cap) {
    switch (cap) {
    case qzCAP_PROJECTING: return PS_ENDCAP_SQUARE;
    case qzCAP_BUTT: return PS_ENDCAP_FLAT;
    default: return PS_ENDCAP_ROUND;
    }
}

LOGBRUSH DescribeInk(const PenAttributes& pen) {
    const COLORREF colour = pen.colour.GetPixel();
    if (pen.style == qzSTIPPLE)
        return {BS_PATTERN, colour, reinterpret_cast<ULONG_PTR>(pen.stipple.GetHBITMAP())};
    if (const auto hatch = qz::HatchOf(pen.style))
        return {BS_HATCHED, colour, static_cast<ULONG_PTR>(*hatch)};
    return {BS_SOLID, colour, 0};
}

std::vector<DWORD> DashLengths(const PenAttributes& pen) {
    std::vector<DWORD> lengths;
    if (pen.style == qzUSER_DASH && pen.dashes) {
        const DWORD unit = std::max(pen.width, 1);
        for (int i = 0; i < pen.dashCount; ++i)
            lengths.push_back(pen.dashes[i] * unit);
    }
    return lengths;
}

bool IsCosmetic(const PenAttributes& pen) {
    return pen.width <= 1 && pen.join == qzJOIN_ROUND && pen.cap == qzCAP_ROUND &&
           pen.style != qzUSER_DASH && pen.style != qzSTIPPLE;
}

HPEN CreateNativePen(const PenAttributes& pen) {
    if (pen.style == qzTRANSPARENT)
        return static_cast<HPEN>(::GetStockObject(NULL_PEN));
    if (IsCosmetic(pen) || !HasGeometricPens())
        return ::CreatePen(NativeStyle(pen.style), pen.width, pen.colour.GetPixel());

    const DWORD style =
        PS_GEOMETRIC | NativeStyle(pen.style) | NativeJoin(pen.join) | NativeCap(pen.cap);
    const LOGBRUSH ink = DescribeInk(pen);
    const std::vector<DWORD> dashes = DashLengths(pen);
    return ::ExtCreatePen(style, pen.width, &ink, static_cast<DWORD>(dashes.size()),
                          dashes.empty() ? nullptr : dashes.data());
}

} // namespace

class qzPenRefData : public qzGDIRefData {
public:
    PenAttributes attributes;
    qz::UniquePen handle;
};

QZ_DYNAMIC_CLASS(qzPen, qzGDIObject)

qzPen qzNullPen;

qzPenRefData* qzPen::GetPenData() const {
    return static_cast<qzPenRefData*>(GetRefData());
}

void qzPen::Unshare() {
    auto* fresh = new qzPenRefData;
    if (Ok())
        fresh->attributes = GetPenData()->attributes;
    UnRef();
    SetRefData(fresh);
}

template <typename Edit>
void qzPen::Change(Edit edit) {
    // The new value may be a reference into the old record.
    const qzPen old = *this;
    Unshare();
    edit(GetPenData()->attributes);
    RealizeResource();
}

qzPen::qzPen(const qzColour& colour, int width, int style) {
    // There a wider pen would lose its dashes.
    if (style >= qzDOT && style <= qzUSER_DASH && qzGetOsVersion() == qzOS_WIN32S)
        width = 1;
    Change([&](PenAttributes& pen) {
        pen.colour = colour;
        pen.width = width;
        pen.style = style;
    });
}

qzPen::qzPen(const qzBitmap& stipple, int width) {
    Change([&](PenAttributes& pen) {
        pen.stipple = stipple;
        pen.width = width;
        pen.style = qzSTIPPLE;
    });
}

bool qzPen::RealizeResource() {
    if (!IsFree())
        return false;
    GetPenData()->handle.Reset(CreateNativePen(GetPenData()->attributes));
    return !IsFree();
}

bool qzPen::FreeResource(bool /*force*/) {
    if (!GetResourceHandle())
        return false;
    GetPenData()->handle.Reset();
    return true;
}

bool qzPen::IsFree() const {
    return Ok() && !GetPenData()->handle;
}

QZHANDLE qzPen::GetResourceHandle() const {
    return Ok() ? GetPenData()->handle.Get() : nullptr;
}

const qzColour& qzPen::GetColour() const {
    return Ok() ? GetPenData()->attributes.colour : qzNullColour;
}

int qzPen::GetWidth() const {
    return Ok() ? GetPenData()->attributes.width : 0;
}

int qzPen::GetStyle() const {
    return Ok() ? GetPenData()->attributes.style : 0;
}

int qzPen::GetJoin() const {
    return Ok() ? GetPenData()->attributes.join : 0;
}

int qzPen::GetCap() const {
    return Ok() ? GetPenData()->attributes.cap : 0;
}

int qzPen::GetDashes(const qzDash** dashes) const {
    qz::Store(dashes, Ok() ? GetPenData()->attributes.dashes : nullptr);
    return Ok() ? GetPenData()->attributes.dashCount : 0;
}

qzBitmap* qzPen::GetStipple() const {
    return Ok() ? &GetPenData()->attributes.stipple : nullptr;
}

void qzPen::SetColour(const qzColour& colour) {
    Change([&](PenAttributes& pen) { pen.colour = colour; });
}

void qzPen::SetColour(unsigned char red, unsigned char green, unsigned char blue) {
    SetColour(qzColour(red, green, blue));
}

void qzPen::SetWidth(int width) {
    Change([=](PenAttributes& pen) { pen.width = width; });
}

void qzPen::SetStyle(int style) {
    Change([=](PenAttributes& pen) { pen.style = style; });
}

void qzPen::SetStipple(const qzBitmap& stipple) {
    Change([&](PenAttributes& pen) {
        pen.stipple = stipple;
        pen.style = qzSTIPPLE;
    });
}

void qzPen::SetDashes(int count, const qzDash* dashes) {
    Change([=](PenAttributes& pen) {
        pen.dashCount = count;
        pen.dashes = dashes;
    });
}

void qzPen::SetJoin(int join) {
    Change([=](PenAttributes& pen) { pen.join = join; });
}

void qzPen::SetCap(int cap) {
    Change([=](PenAttributes& pen) { pen.cap = cap; });
}
