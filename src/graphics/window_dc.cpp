// The device contexts that call up into their window.
#include <qz/graphics/window_dc.h>

#include <qz/graphics/buffered_dc.h>
#include <qz/graphics/display.h>
#include <qz/windowing/window.h>

#include "graphics/gdi_support.h"

#include <algorithm>
#include <array>
#include <vector>

/// The painting of one window, from BeginPaint to EndPaint.
struct qzPaintDCInfo {
    HWND window;
    PAINTSTRUCT paint;
    int users;
};

namespace {

std::vector<qzPaintDCInfo> g_paintCycles;

qzPaintDCInfo* FindPaintCycle(HWND window) {
    for (qzPaintDCInfo& cycle : g_paintCycles)
        if (cycle.window == window)
            return &cycle;
    return nullptr;
}

} // namespace

QZ_DYNAMIC_CLASS(qzWindowDC, qzDC)
QZ_DYNAMIC_CLASS(qzClientDC, qzWindowDC)
QZ_DYNAMIC_CLASS(qzPaintDC, qzClientDC)
QZ_DYNAMIC_CLASS(qzScreenDC, qzWindowDC)

void qzDC::InitializePalette() {
    // The depth comes last, since asking for it takes a screen context.
    const qzWindow* owner = m_canvas ? m_canvas->GetAncestorWithCustomPalette() : nullptr;
    m_hasCustomPalette = owner && qzDisplayDepth() <= qz::kMaxPaletteDepth;
    if (m_hasCustomPalette) {
        m_palette = owner->GetPalette();
        DoSelectPalette();
    }
}

qzWindowDC::qzWindowDC(qzWindow* window) {
    if (!window)
        return;
    m_canvas = window;
    m_hDC = ::GetWindowDC(window->GetHWND());
    InitDC();
}

void qzWindowDC::InitDC() {
    ::SetBkMode(m_hDC, TRANSPARENT);
    SetBackground(qzBrush(m_canvas->GetBackgroundColour()));
    InitializePalette();
}

void qzWindowDC::DoGetSize(int* width, int* height) const {
    if (m_canvas)
        qz::Store(width, height, m_canvas->GetSize());
}

qzClientDC::qzClientDC(qzWindow* window) {
    if (!window)
        return;
    m_canvas = window;
    m_hDC = ::GetDC(window->GetHWND());
    InitDC();
}

void qzClientDC::DoGetSize(int* width, int* height) const {
    if (m_canvas)
        qz::Store(width, height, m_canvas->GetClientSize());
}

qzPaintDC::qzPaintDC(qzWindow* window) {
    if (!window)
        return;
    m_canvas = window;
    if (qzPaintDCInfo* open = FindInCache()) {
        ++open->users;
        m_hDC = open->paint.hdc;
        // The context that opened the cycle goes on drawing after this one, with its own mapping
        // and clipping; this one starts from none.
        m_savedState = ::SaveDC(m_hDC);
        ::SelectClipRgn(m_hDC, nullptr);
        SetMapMode(m_mappingMode);
        SetRop(m_hDC);
    } else {
        qzPaintDCInfo cycle = {window->GetHWND(), {}, 1};
        m_hDC = ::BeginPaint(cycle.window, &cycle.paint);
        if (!m_hDC)
            return;
        g_paintCycles.push_back(cycle);
    }
    InitDC();
}

qzPaintDC::~qzPaintDC() {
    // Found by the context, because the handler may have destroyed the window.
    const auto cycle =
        std::find_if(g_paintCycles.begin(), g_paintCycles.end(),
                     [this](const qzPaintDCInfo& open) { return open.paint.hdc == m_hDC; });
    if (cycle == g_paintCycles.end())
        return;
    SelectOldObjects(m_hDC);
    if (m_savedState)
        ::RestoreDC(m_hDC, m_savedState);
    m_hDC = nullptr;
    if (--cycle->users > 0)
        return;
    const qzPaintDCInfo ended = *cycle;
    g_paintCycles.erase(cycle);
    ::EndPaint(ended.window, &ended.paint);
}

qzPaintDCInfo* qzPaintDC::FindInCache() const {
    return FindPaintCycle(m_canvas->GetHWND());
}

QZHDC qzPaintDC::FindDCInCache(const qzWindow* window) {
    const qzPaintDCInfo* cycle = window ? FindPaintCycle(window->GetHWND()) : nullptr;
    return cycle ? cycle->paint.hdc : nullptr;
}

qzScreenDC::qzScreenDC() {
    m_hDC = ::GetDC(nullptr);
    ::SetBkMode(m_hDC, TRANSPARENT);
}

void qzScreenDC::DoGetSize(int* width, int* height) const {
    qzDC::DoGetSize(width, height);
}

namespace {

/// Far enough for any scale that changes a drawing to show in it.
constexpr qzCoord kMappingProbe = 1000;

/// Where a context puts its logical origin and a distance: enough to tell whether anything mapped
/// it.
std::array<qzCoord, 4> MappingOf(const qzDC& dc) {
    return {dc.LogicalToDeviceX(0), dc.LogicalToDeviceY(0), dc.LogicalToDeviceXRel(kMappingProbe),
            dc.LogicalToDeviceYRel(kMappingProbe)};
}

} // namespace

qzBufferedPaintDC::qzBufferedPaintDC(qzWindow* window, const qzBitmap& buffer) : m_paintDC(window) {
    if (!window)
        return;
    window->PrepareDC(m_paintDC);
    if (buffer == qzNullBitmap)
        Init(&m_paintDC, window->GetClientSize());
    else
        Init(&m_paintDC, buffer);
    // Not prepared here: a paint handler prepares it as it would prepare a paint context, and the
    // window's PrepareDC may move the origin by the scroll position each time it runs.
    m_freshMapping = MappingOf(*this);
}

qzBufferedPaintDC::~qzBufferedPaintDC() {
    // Drawn in its own units, the buffer goes to the paint context's logical origin. Drawn through
    // a mapping (the window's PrepareDC, say), each pixel of the buffer is already the client
    // area's pixel at the same place. Either way, before the paint context goes.
    const HDC target = m_paintDC.GetHDC();
    const int saved = target && MappingOf(*this) != m_freshMapping ? ::SaveDC(target) : 0;
    if (saved) {
        ::SetMapMode(target, MM_TEXT);
        ::SetWindowOrgEx(target, 0, 0, nullptr);
        ::SetViewportOrgEx(target, 0, 0, nullptr);
    }
    UnMask();
    if (saved)
        ::RestoreDC(target, saved);
}
