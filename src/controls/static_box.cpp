#include <qz/controls/static_box.h>

#include <qz/win32.h>
#include <qz/windowing/window_utils.h>

namespace {

constexpr int kMarginCharacters = 3;
constexpr int kFrameHeight = 8;

/// The strip at the top that takes mouse input. Below it, clicks go to the windows in the box.
constexpr int kCaptionStrip = 10;

} // namespace

QZ_DYNAMIC_CLASS(qzStaticBox, qzControl)

bool qzStaticBox::Create(qzWindow* parent, qzWindowID id, const qzString& label, const qzPoint& pos,
                         const qzSize& size, long style, const qzString& name) {
    if (!CreateControl(parent, id, pos, size, style, qzDefaultValidator, name) ||
        !MSWCreateControl("BUTTON", BS_GROUPBOX, pos, size, label, WS_EX_TRANSPARENT))
        return false;

    if (!m_hasBgCol)
        SetBackgroundColour(parent->GetBackgroundColour());
    return true;
}

qzSize qzStaticBox::DoGetBestSize() const {
    int characterWidth = 0;
    qzGetCharSize(GetHWND(), &characterWidth, nullptr, &GetFont());

    qzSize label;
    GetTextExtent(qzGetWindowText(GetHWND()), &label.width, &label.height);
    return label + qzSize(kMarginCharacters * characterWidth, kFrameHeight);
}

QZLRESULT qzStaticBox::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    if (message == WM_NCHITTEST) {
        const POINTS pointer = MAKEPOINTS(lParam);
        if (ScreenToClient(qzPoint(pointer.x, pointer.y)).y < kCaptionStrip)
            return HTCLIENT;
    }

    // Erasing the box would wipe out the controls that it surrounds.
    if (message == WM_ERASEBKGND)
        return MSWDefWindowProc(message, wParam, lParam);
    return qzStaticBoxBase::MSWWindowProc(message, wParam, lParam);
}
