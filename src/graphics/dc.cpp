// The state of a Windows device context: its tools, its mapping, its clipping and its measures.
#include <qz/graphics/dc.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"
#include "graphics/logical_functions.h"
#include "graphics/windowing_bridge.h"

#include <algorithm>
#include <utility>

namespace {

// Only the ratio of the window extent to this one matters. Extents are whole numbers, so 1000
// keeps about three digits of the scale: a scale of 3 gives a window extent of 333.
constexpr int kViewportExtent = 1000;
constexpr int kUnclippedExtent = 32000;

constexpr double kInchesPerMM = 0.0393700787;
// An inch has 1440 twips or 72 points, so a twip is about 0.0176 mm and a point about 0.353 mm.
constexpr double kMMPerTwip = 1 / (kInchesPerMM * 1440);
constexpr double kMMPerPoint = 1 / (kInchesPerMM * 72);

// No value for qzMM_TEXT or an unknown mode; SetMapMode handles the first itself and keeps the
// previous scale for the second.
std::optional<double> MillimetresPerUnit(int mode) {
    switch (mode) {
    case qzMM_LOMETRIC: return 0.1;
    case qzMM_TWIPS: return kMMPerTwip;
    case qzMM_POINTS: return kMMPerPoint;
    case qzMM_METRIC: return 1;
    default: return std::nullopt;
    }
}

// Clears `old` as it selects it, so a second call does nothing.
void SelectBack(HDC dc, QZHANDLE& old) {
    if (old)
        ::SelectObject(dc, std::exchange(old, nullptr));
}

void SelectPaletteBack(HDC dc, HPALETTE& old) {
    if (old)
        ::SelectPalette(dc, std::exchange(old, nullptr), FALSE);
}

// Because the original tool goes back first, `old` always receives what the context held before
// ours, not our previous tool. A replacement without a native handle leaves the original selected
// and `old` null.
template <typename Tool>
void ReplaceTool(HDC dc, Tool& current, const Tool& replacement, QZHANDLE& old) {
    // The assignment may delete the current native tool, which must not be selected then.
    SelectBack(dc, old);
    current = replacement;
    if (const QZHANDLE handle = current.GetResourceHandle())
        old = ::SelectObject(dc, handle);
}

} // namespace

QZ_ABSTRACT_CLASS(qzDC, qzDCBase)

qzDC::~qzDC() {
    if (!m_hDC)
        return;
    // Our tools must leave the context before it goes and before the members that hold them are
    // destroyed.
    qzDC::SelectOldObjects(m_hDC);
    // The canvas is not asked for its handle: a handler may have destroyed it in the meantime.
    if (m_ownsDC)
        ::DeleteDC(m_hDC);
    else
        ::ReleaseDC(m_canvas ? ::WindowFromDC(m_hDC) : nullptr, m_hDC);
}

qzDCTemp::qzDCTemp(QZHDC dc) {
    SetHDC(dc);
    // A null context saves nothing, and the 0 tells the destructor to restore nothing.
    m_savedState = dc ? ::SaveDC(dc) : 0;
}

qzDCTemp::~qzDCTemp() {
    // The owner goes on drawing with this context, and the tools of ours that it would still hold
    // are about to be deleted. A paint handler, for one, is given the very context that the erase
    // handler drew with, and must not inherit its scale or clipping.
    SelectOldObjects(m_hDC);
    // Comes after our tools are out; it then brings back the scale, clipping and other settings of
    // the constructor's SaveDC.
    if (m_savedState)
        ::RestoreDC(m_hDC, m_savedState);
    // The context is borrowed: with a null handle, ~qzDC returns at once and neither deletes nor
    // releases it.
    SetHDC(nullptr);
}

// Selects the original objects back, then drops our references. The order matters, since dropping
// the last reference may delete a native object, which must not be selected at that time. With a
// null `dc` only the references go.
void qzDC::SelectOldObjects(QZHDC dc) {
    if (dc) {
        // The bitmap is told while m_selectedBitmap still refers to it.
        if (m_oldBitmap && m_selectedBitmap.Ok())
            m_selectedBitmap.SetSelectedInto(nullptr);
        for (QZHANDLE* old : {&m_oldBitmap, &m_oldPen, &m_oldBrush, &m_oldFont})
            SelectBack(dc, *old);
        SelectPaletteBack(dc, m_oldPalette);
    }
    m_brush.UnRef();
    m_pen.UnRef();
    m_palette.UnRef();
    m_font.UnRef();
    m_backgroundBrush.UnRef();
    m_selectedBitmap.UnRef();
}

void qzDC::SetFont(const qzFont& font) {
    ReplaceTool(m_hDC, m_font, font, m_oldFont);
}

void qzDC::SetPen(const qzPen& pen) {
    ReplaceTool(m_hDC, m_pen, pen, m_oldPen);
}

void qzDC::SetBrush(const qzBrush& brush) {
    // Anchors the pattern to the device origin, so that it scrolls with the picture.
    const qzBitmap* stipple = brush.GetStipple();
    // Windows applies a new brush origin to the next brush selected, so this precedes ReplaceTool.
    // The size tests keep the remainder from dividing by zero. With a device origin of 70 and a
    // stipple 32 wide, the pattern starts at 6.
    if (stipple && stipple->Ok() && stipple->GetWidth() > 0 && stipple->GetHeight() > 0)
        ::SetBrushOrgEx(m_hDC, m_deviceOrigin.x % stipple->GetWidth(),
                        m_deviceOrigin.y % stipple->GetHeight(), nullptr);
    ReplaceTool(m_hDC, m_brush, brush, m_oldBrush);
}

void qzDC::SetBackground(const qzBrush& brush) {
    m_backgroundBrush = brush;
    // An invalid brush is remembered, but the native background colour, which Clear() paints with,
    // stays as it was.
    if (!brush.Ok())
        return;
    if (m_canvas)
        qz::NoteTransparentBackground(*m_canvas, brush.GetStyle() == qzTRANSPARENT);
    ::SetBkColor(m_hDC, brush.GetColour().GetPixel());
}

void qzDC::SetPalette(const qzPalette& palette) {
    // The old palette goes back before the assignment, which may delete the current native one.
    // DoSelectPalette() repeats the step, by then without effect.
    SelectPaletteBack(m_hDC, m_oldPalette);
    m_palette = palette;
    DoSelectPalette(true);
}

void qzDC::DoSelectPalette(bool realize) {
    SelectPaletteBack(m_hDC, m_oldPalette);
    if (!m_palette.Ok())
        return;
    m_oldPalette = ::SelectPalette(m_hDC, m_palette.GetHPALETTE(), FALSE);
    if (realize)
        ::RealizePalette(m_hDC);
}

void qzDC::SetLogicalFunction(int function) {
    m_logicalFunction = function;
    SetRop(m_hDC);
}

void qzDC::SetRop(QZHDC dc) {
    // An unknown function has no entry, so the context keeps its previous drawing mode although
    // m_logicalFunction has changed.
    const qz::RasterOperations* operations = qz::FindRasterOperations(m_logicalFunction);
    if (dc && operations)
        ::SetROP2(dc, operations->drawing);
}

namespace {

/// A context of a whole window starts at the window's corner, where a context of its client area
/// would start only if the window had no frame; either way, the window's rectangle covers it all.
qzRect SurfaceOf(HDC dc, const qzWindow& canvas) {
    POINT origin = {};
    RECT window = {};
    const HWND handle = ::WindowFromDC(dc);
    if (!handle || !::GetDCOrgEx(dc, &origin) || !::GetWindowRect(handle, &window) ||
        origin.x != window.left || origin.y != window.top)
        return qz::GetNativeClientRect(canvas);
    return qzRect(0, 0, window.right - window.left, window.bottom - window.top);
}

} // namespace

void qzDC::Clear() {
    if (!m_canvas && !m_selectedBitmap.Ok())
        return;
    // This rectangle is in pixels, so the mapping is reset before the fill; under a scale of 2 it
    // would otherwise cover twice the width and height. ApplyMapping() then restores the mapping
    // from the fields.
    const RECT surface = qz::ToRECT(m_canvas ? SurfaceOf(m_hDC, *m_canvas)
                                             : qzRect(qzPoint(), m_selectedBitmap.GetSize()));
    ::SetMapMode(m_hDC, MM_TEXT);
    ::SetViewportOrgEx(m_hDC, 0, 0, nullptr);
    ::SetWindowOrgEx(m_hDC, 0, 0, nullptr);
    ::FillRect(m_hDC, &surface, qz::UniqueBrush(::CreateSolidBrush(::GetBkColor(m_hDC))));
    ApplyMapping();
}

// Carries the scales, signs and origins from the fields to Windows. The extents take effect only
// in a mode such as MM_ANISOTROPIC, so that is set first. A negative sign makes the window extent
// negative and so flips the axis: with a scale of 2 and a sign of -1 the extent is -500, and
// logical 10 lands 20 pixels before the origin.
void qzDC::ApplyMapping() {
    ::SetMapMode(m_hDC, MM_ANISOTROPIC);
    ::SetViewportExtEx(m_hDC, kViewportExtent, kViewportExtent, nullptr);
    ::SetWindowExtEx(m_hDC, DeviceToLogicalXRel(kViewportExtent * m_sign.x),
                     DeviceToLogicalYRel(kViewportExtent * m_sign.y), nullptr);
    ::SetViewportOrgEx(m_hDC, m_deviceOrigin.x, m_deviceOrigin.y, nullptr);
    ::SetWindowOrgEx(m_hDC, m_logicalOrigin.x, m_logicalOrigin.y, nullptr);
}

// Also the way to recompute the mapping after a change of scale or axis, which is why the setters
// below call it with the current mode. It overwrites m_logicalScale for each mode it knows.
void qzDC::SetMapMode(int mode) {
    m_mappingMode = mode;
    if (mode == qzMM_TEXT) {
        m_logicalScale = {1, 1};
    } else {
        const qzSize pixels = qz::GetCaps(m_hDC, HORZRES, VERTRES);
        const qzSize mm = qz::GetCaps(m_hDC, HORZSIZE, VERTSIZE);
        // Without a physical size there is nothing to divide by; the scale and the native mapping
        // stay as they were.
        if (mm.width == 0 || mm.height == 0)
            return;
        // The scale is pixels per logical unit: 1920 pixels over 480 mm make 4 per mm, so 0.4 for
        // a unit of 0.1 mm.
        if (const auto unit = MillimetresPerUnit(mode))
            m_logicalScale = {static_cast<double>(pixels.width) / mm.width * *unit,
                              static_cast<double>(pixels.height) / mm.height * *unit};
    }
    ApplyMapping();
}

void qzDC::SetUserScale(double x, double y) {
    // The exchange stores the new value and yields the old one, so an unchanged scale costs no
    // native calls.
    if (std::exchange(m_userScale, {x, y}) != qzRealPoint(x, y))
        SetMapMode(m_mappingMode);
}

void qzDC::SetSystemScale(double x, double y) {
    if (std::exchange(m_systemScale, {x, y}) != qzRealPoint(x, y))
        SetMapMode(m_mappingMode);
}

void qzDC::SetAxisOrientation(bool xLeftRight, bool yBottomUp) {
    // Device y grows downwards, so an upward axis is the one that needs -1.
    const qzPoint sign(xLeftRight ? 1 : -1, yBottomUp ? -1 : 1);
    if (std::exchange(m_sign, sign) != sign)
        SetMapMode(m_mappingMode);
}

void qzDC::SetLogicalOrigin(qzCoord x, qzCoord y) {
    // An origin does not affect the extents, so the rest of the mapping need not be applied again.
    if (std::exchange(m_logicalOrigin, {x, y}) != qzPoint(x, y))
        ::SetWindowOrgEx(m_hDC, x, y, nullptr);
}

void qzDC::SetDeviceOrigin(qzCoord x, qzCoord y) {
    if (std::exchange(m_deviceOrigin, {x, y}) != qzPoint(x, y))
        ::SetViewportOrgEx(m_hDC, x, y, nullptr);
}

void qzDC::DoSetClippingRegion(qzCoord x, qzCoord y, qzCoord width, qzCoord height) {
    // Clip regions are in device units, so both corners are converted. Windows works on a copy,
    // and the region can be deleted on return.
    const qz::UniqueRegion region(::CreateRectRgn(LogicalToDeviceX(x), LogicalToDeviceY(y),
                                                  LogicalToDeviceX(x + width),
                                                  LogicalToDeviceY(y + height)));
    SetClippingHrgn(region);
}

void qzDC::DoSetClippingRegionAsRegion(const qzRegion& region) {
    SetClippingHrgn(region.GetHRGN());
}

void qzDC::SetClippingHrgn(QZHRGN region) {
    // RGN_AND intersects with the clipping in force, so successive calls can only narrow it until
    // DestroyClippingRegion().
    if (!region || ::ExtSelectClipRgn(m_hDC, region, RGN_AND) == ERROR)
        return;
    m_clipping = true;
    UpdateClipBox();
}

void qzDC::UpdateClipBox() {
    RECT box = {};
    ::GetClipBox(m_hDC, &box);
    // Where an axis runs the other way, Windows gives its edges the other way round too.
    m_clipBox = qz::FromRECT({std::min(box.left, box.right), std::min(box.top, box.bottom),
                              std::max(box.left, box.right), std::max(box.top, box.bottom)});
}

// m_clipBox keeps its last value; DoGetClippingBox() ignores it once m_clipping is false.
void qzDC::DestroyClippingRegion() {
    if (m_clipping && m_hDC) {
        const qz::UniqueRegion all(::CreateRectRgn(0, 0, kUnclippedExtent, kUnclippedExtent));
        ::SelectClipRgn(m_hDC, all);
    }
    m_clipping = false;
}

qzCoord qzDC::GetCharHeight() const {
    return qz::TextMetricsOf(m_hDC).tmHeight;
}

qzCoord qzDC::GetCharWidth() const {
    return qz::TextMetricsOf(m_hDC).tmAveCharWidth;
}

void qzDC::DoGetTextExtent(const qzString& text, qzCoord* width, qzCoord* height, qzCoord* descent,
                           qzCoord* externalLeading, const qzFont* font) const {
    // Stays selected to the end of the method, so that the extent and the metrics come from the
    // same font.
    const qz::ScopedSelect selected(m_hDC, font ? font->GetHFONT() : nullptr);
    SIZE extent = {};
    ::GetTextExtentPointA(m_hDC, text.c_str(), static_cast<int>(text.Length()), &extent);
    qz::Store(width, height, qzSize(extent.cx, extent.cy));
    if (descent || externalLeading) {
        const TEXTMETRICA metrics = qz::TextMetricsOf(m_hDC);
        qz::Store<qzCoord>(descent, metrics.tmDescent);
        qz::Store<qzCoord>(externalLeading, metrics.tmExternalLeading);
    }
}

bool qzDC::CanGetTextExtent() const {
    const int technology = ::GetDeviceCaps(m_hDC, TECHNOLOGY);
    return technology == DT_RASDISPLAY || technology == DT_RASPRINTER;
}

int qzDC::GetDepth() const {
    return ::GetDeviceCaps(m_hDC, BITSPIXEL);
}

qzSize qzDC::GetPPI() const {
    return qz::GetCaps(m_hDC, LOGPIXELSX, LOGPIXELSY);
}

void qzDC::DoGetSize(int* width, int* height) const {
    qz::Store(width, height, qz::GetCaps(m_hDC, HORZRES, VERTRES));
}

void qzDC::DoGetSizeMM(int* width, int* height) const {
    // The caller's size is scaled by the device's millimetres per pixel, multiplying first to
    // limit the loss in whole numbers: 800 pixels, where 1920 span 480 mm, give 200 mm.
    const qzSize size = GetSize();
    const qzSize pixels = qz::GetCaps(m_hDC, HORZRES, VERTRES);
    const qzSize mm = qz::GetCaps(m_hDC, HORZSIZE, VERTSIZE);
    // The outputs are left untouched here.
    if (pixels.width == 0 || pixels.height == 0)
        return;
    qz::Store(width, size.width * mm.width / pixels.width);
    qz::Store(height, size.height * mm.height / pixels.height);
}
