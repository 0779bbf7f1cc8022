#include <qz/controls/button.h>

#include "controls/button_styles.h"
#include "controls/control_support.h"

#include <qz/graphics/window_dc.h>
#include <qz/windowing/app.h>
#include <qz/windowing/system_settings.h>

#include <algorithm>

QZ_DYNAMIC_CLASS(qzButton, qzControl)

namespace {

/// What WM_COMMAND carries in place of a notification code when an accelerator sent it.
constexpr UINT kFromAccelerator = 1;

/// A standard button is 50 by 14 dialog units.
qzSize MeasureDefaultSize() {
    qzScreenDC dc;
    dc.SetFont(qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI));
    return qzSize(50 * (dc.GetCharWidth() + 1) / 4, (14 * dc.GetCharHeight() + 2) / 8);
}

/// Tells the dialog manager of the nearest panel or dialog which button Enter presses.
void AnnounceDefault(const qzButton& button) {
    const qzWindow* container = button.GetParent();
    while (container && !container->HasFlag(qzTAB_TRAVERSAL))
        container = container->GetParent();
    if (container)
        qz::SendTo(container->GetHWND(), DM_SETDEFID, button.GetId(), 0);
}

} // namespace

void qzButtonBase::SetImageLabel(const qzBitmap&) {}

void qzButtonBase::SetImageMargins(int, int) {}

void qzButtonBase::SetDefault() {}

qzSize qzButtonBase::GetDefaultSize() {
    static qzSize size;
    if (size.width == 0)
        size = MeasureDefaultSize();
    return size;
}

qzButton::qzButton() = default;

qzButton::qzButton(qzWindow* parent, qzWindowID id, const qzString& label, const qzPoint& pos,
                   const qzSize& size, long style, const qzValidator& validator,
                   const qzString& name) {
    Create(parent, id, label, pos, size, style, validator, name);
}

qzButton::~qzButton() {
    // Windows takes the focus away only once this object is a plain window, too late for the
    // default button to get its look back.
    if (m_hWnd && qz::GetFocusWhileDestroying() == m_hWnd)
        UnsetTmpDefault();
}

bool qzButton::Create(qzWindow* parent, qzWindowID id, const qzString& label, const qzPoint& pos,
                      const qzSize& size, long style, const qzValidator& validator,
                      const qzString& name) {
    if (!CreateControl(parent, id, pos, size, style, validator, name))
        return false;

    QZDWORD exStyle = 0;
    QZDWORD msStyle = MSWGetStyle(style, &exStyle);
    if (label.Find('\n') != qzNOT_FOUND)
        msStyle |= BS_MULTILINE;
    if (!MSWCreateControl("BUTTON", msStyle, pos, size, label, exStyle))
        return false;
    // Colours given before there was a native button would otherwise go unseen.
    if (m_hasBgCol || m_hasFgCol)
        MakeOwnerDrawn();
    return true;
}

QZDWORD qzButton::MSWGetStyle(long style, QZDWORD* exStyle) const {
    const long borderless = (style & ~qzBORDER_MASK) | qzNO_BORDER;
    return qzControl::MSWGetStyle(borderless, exStyle) | WS_CLIPSIBLINGS |
           qz::ButtonAlignmentStyle(style);
}

qzSize qzButton::DoGetBestSize() const {
    const qzSize exact = qz::GetPushButtonSize(*this);
    if (HasFlag(qzBUTTON_EXACT_FIT))
        return exact;
    const qzSize standard = GetDefaultSize();
    return qzSize(std::max(exact.width, standard.width), std::max(exact.height, standard.height));
}

void qzButton::SetDefault() {
    if (!m_parent)
        return;
    SetDefaultStyle(qzDynamicCast<qzButton>(m_parent->SetDefaultItem(this)), false);
    SetDefaultStyle(this, true);
}

void qzButton::SetTmpDefault() {
    if (!m_parent)
        return;
    qzWindow* previous = m_parent->GetDefaultItem();
    m_parent->SetTmpDefaultItem(this);
    SetDefaultStyle(qzDynamicCast<qzButton>(previous), false);
    SetDefaultStyle(this, true);
}

void qzButton::UnsetTmpDefault() {
    if (!m_parent)
        return;
    m_parent->SetTmpDefaultItem(nullptr);
    SetDefaultStyle(this, false);
    SetDefaultStyle(qzDynamicCast<qzButton>(m_parent->GetDefaultItem()), true);
}

void qzButton::SetDefaultStyle(qzButton* button, bool on) {
    if (!button)
        return;
    if (on) {
        if (!qzTheApp || !qzTheApp->IsActive())
            return;
        AnnounceDefault(*button);
    }

    const HWND hwnd = button->GetHWND();
    // The owner-drawn kind holds the default bit already, so the style cannot tell whether the
    // look is shown: the button works it out each time it paints.
    if (qz::IsOwnerDrawnButton(hwnd)) {
        button->Refresh();
        return;
    }
    const LONG style = ::GetWindowLongA(hwnd, GWL_STYLE);
    if (((style & BS_DEFPUSHBUTTON) != 0) != on)
        qz::SendTo(hwnd, BM_SETSTYLE, static_cast<DWORD>(style ^ BS_DEFPUSHBUTTON), TRUE);
}

void qzButton::SetLabel(const qzString& label) {
    // The native button breaks lines only with this style, which creation gives such a label. It
    // stays for a later label of one line: a dialog template may have given it to break a long one.
    const LONG style = m_hWnd ? ::GetWindowLongA(m_hWnd, GWL_STYLE) : 0;
    if (m_hWnd && label.Find('\n') != qzNOT_FOUND && !(style & BS_MULTILINE))
        ::SetWindowLongA(m_hWnd, GWL_STYLE, style | BS_MULTILINE);
    qzButtonBase::SetLabel(label);
}

bool qzButton::SetBackgroundColour(const qzColour& colour) {
    if (!qzControl::SetBackgroundColour(colour))
        return false;
    MakeOwnerDrawn();
    Refresh();
    return true;
}

bool qzButton::SetForegroundColour(const qzColour& colour) {
    if (!qzControl::SetForegroundColour(colour))
        return false;
    MakeOwnerDrawn();
    Refresh();
    return true;
}

void qzButton::MakeOwnerDrawn() {
    if (!qz::IsOwnerDrawnButton(m_hWnd))
        ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | BS_OWNERDRAW);
}

bool qzButton::SendClickEvent() {
    qzCommandEvent event(qzEVT_COMMAND_BUTTON_CLICKED, GetId());
    event.SetEventObject(this);
    return ProcessCommand(event);
}

bool qzButton::MSWCommand(QZUINT code, QZWORD) {
    return (code == BN_CLICKED || code == kFromAccelerator) && SendClickEvent();
}

QZLRESULT qzButton::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    const qz::WindowWatch self(this);
    switch (message) {
    case WM_SETFOCUS: SetTmpDefault(); break;
    case WM_KILLFOCUS: UnsetTmpDefault(); break;
    // The second of two quick presses counts as a press too.
    case WM_LBUTTONDBLCLK: qzControl::MSWWindowProc(WM_LBUTTONDOWN, wParam, lParam); break;
    }
    return self ? qzControl::MSWWindowProc(message, wParam, lParam) : 0;
}
