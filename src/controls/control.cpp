#include <qz/controls/control.h>

#include "windowing/window_private.h"

#include <qz/graphics/brush.h>
#include <qz/graphics/stock.h>
#include <qz/windowing/app.h>

#include <commctrl.h>

#include <algorithm>
#include <utility>

QZ_ABSTRACT_CLASS(qzControl, qzWindow)

// Defined here so that the DLL exports it: a program that binds it to a reference imports it.
constexpr QZDWORD qzControl::kDefaultExStyle;

QZ_EVENT_TABLE(qzControl, qzWindow, qzOn(qzEVT_ERASE_BACKGROUND, &qzControl::OnEraseBackground))

namespace {

constexpr qzSize kDefaultControlSize(100, 80);

int OrDefault(int value, int fallback) {
    return value == -1 ? fallback : value;
}

qzEventType EventTypeOfNotification(UINT code) {
    switch (code) {
    case NM_CLICK: return qzEVT_COMMAND_LEFT_CLICK;
    case NM_DBLCLK: return qzEVT_COMMAND_LEFT_DCLICK;
    case NM_RETURN: return qzEVT_COMMAND_ENTER;
    case NM_RCLICK: return qzEVT_COMMAND_RIGHT_CLICK;
    case NM_RDBLCLK: return qzEVT_COMMAND_RIGHT_DCLICK;
    case NM_SETFOCUS: return qzEVT_COMMAND_SET_FOCUS;
    case NM_KILLFOCUS: return qzEVT_COMMAND_KILL_FOCUS;
    default: return qzEVT_NULL;
    }
}

} // namespace

qzControlBase::~qzControlBase() = default;

bool qzControlBase::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                           long style, const qzValidator& validator, const qzString& name) {
    if (!qzWindow::Create(parent, id, pos, size, style, name))
        return false;
    SetValidator(validator);
    return true;
}

bool qzControlBase::CreateControl(qzWindowBase* parent, qzWindowID id, const qzPoint& pos,
                                  const qzSize& size, long style, const qzValidator& validator,
                                  const qzString& name) {
    if (!parent || !CreateBase(parent, id, pos, size, style, validator, name))
        return false;
    parent->AddChild(this);
    return true;
}

void qzControlBase::InheritAttributes() {
    // A font that the application gave before Create() is its own choice, not a default.
    if (!ApplyFontGivenEarly() && m_parent)
        SetFont(m_parent->GetFont());
}

bool qzControlBase::ApplyFontGivenEarly() {
    if (!m_hasFont)
        return false;
    // Emptied first, since SetFont() does nothing for the font that the window holds already.
    SetFont(std::exchange(m_font, qzFont()));
    return true;
}

void qzControlBase::InheritColours() {
    if (!m_parent)
        return;
    // A colour that the application gave before Create() is its own choice, not a default.
    if (!m_hasBgCol)
        m_backgroundColour = m_parent->GetBackgroundColour();
    if (!m_hasFgCol)
        m_foregroundColour = m_parent->GetForegroundColour();
}

void qzControlBase::Command(qzCommandEvent& event) {
    GetEventHandler()->ProcessEvent(event);
}

void qzControlBase::InitCommandEvent(qzCommandEvent& event) const {
    event.SetEventObject(const_cast<qzControlBase*>(this));
    if (GetClientDataType() == qzCLIENT_DATA_OBJECT)
        event.SetClientObject(GetClientObject());
    else if (GetClientDataType() == qzCLIENT_DATA_UNTYPED)
        event.SetClientData(GetClientData());
}

void qzControlBase::DoUpdateUIText(const qzString& text) {
    if (text != GetLabel())
        SetLabel(text);
}

qzControl::qzControl() = default;

qzControl::qzControl(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                     long style, const qzValidator& validator, const qzString& name) {
    Create(parent, id, pos, size, style, validator, name);
}

qzControl::~qzControl() {
    m_isBeingDeleted = true;
}

bool qzControl::MSWCreateControl(const char* className, const qzString& label, const qzPoint& pos,
                                 const qzSize& size, long style) {
    QZDWORD exStyle = 0;
    const QZDWORD msStyle = MSWGetStyle(style, &exStyle);
    return MSWCreateControl(className, msStyle, pos, size, label, exStyle);
}

bool qzControl::MSWCreateControl(const char* className, QZDWORD msStyle, const qzPoint& pos,
                                 const qzSize& size, const qzString& label, QZDWORD exStyle) {
    if (exStyle == kDefaultExStyle) {
        exStyle = 0;
        MSWGetStyle(GetWindowStyleFlag(), &exStyle);
    }
    msStyle = WS_CHILD | (IsShown() ? msStyle | WS_VISIBLE : msStyle & ~WS_VISIBLE);

    m_hWnd = ::CreateWindowExA(exStyle, className, label.c_str(), msStyle, OrDefault(pos.x, 0),
                               OrDefault(pos.y, 0), OrDefault(size.width, 0),
                               OrDefault(size.height, 0), MSWGetParent(),
                               reinterpret_cast<HMENU>(INT_PTR{GetId()}), qzGetInstance(), nullptr);
    if (!m_hWnd)
        return false;
    SubclassWin(m_hWnd);
    InheritAttributes();

    if (size.width == -1 || size.height == -1) {
        const qzSize best = DoGetBestSize();
        SetSize(OrDefault(size.width, best.width), OrDefault(size.height, best.height));
    }
    return true;
}

bool qzControl::MSWCreateAndPlace(const char* className, QZDWORD msStyle, QZDWORD exStyle,
                                  const qzPoint& pos, const qzSize& size, const qzString& label) {
    if (!MSWCreateControl(className, msStyle, qzDefaultPosition, qzSize(0, 0), label, exStyle))
        return false;
    SetSize(pos.x, pos.y, size.width, size.height);
    return true;
}

qzPoint qzControl::ResolvePosition(int x, int y, int sizeFlags) const {
    if (!(sizeFlags & qzSIZE_ALLOW_MINUS_ONE)) {
        const qzPoint current = GetPosition();
        x = OrDefault(x, current.x);
        y = OrDefault(y, current.y);
    }
    AdjustForParentClientOrigin(x, y, sizeFlags);
    return qzPoint(x, y);
}

QZDWORD qzControl::MSWGetStyle(long style, QZDWORD* exStyle) const {
    return qzWindow::MSWGetStyle(style, exStyle) | (AcceptsFocus() ? WS_TABSTOP : 0);
}

qzSize qzControl::DoGetBestSize() const {
    return kDefaultControlSize;
}

void qzControl::Command(qzCommandEvent& event) {
    ProcessCommand(event);
}

bool qzControl::ProcessCommand(qzCommandEvent& event) {
    return GetEventHandler()->ProcessEvent(event);
}

bool qzControl::SendValueEvent(qzEventType type, int value, const qzString& text) {
    qzCommandEvent event(type, GetId());
    event.SetInt(value);
    event.SetString(text);
    return SendOwnEvent(event);
}

bool qzControl::MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) {
    const qzEventType type = EventTypeOfNotification(reinterpret_cast<NMHDR*>(lParam)->code);
    if (type == qzEVT_NULL)
        return qzWindow::MSWOnNotify(id, lParam, result);

    qzCommandEvent event(type, GetId());
    event.SetEventObject(this);
    return ProcessCommand(event);
}

QZHBRUSH qzControl::OnCtlColor(QZHDC hdc, QZHWND, QZUINT, QZUINT, QZWPARAM, QZLPARAM) {
    return MSWApplyColours(hdc, GetBackgroundColour());
}

QZHBRUSH qzControl::MSWApplyColours(QZHDC hdc, const qzColour& background) const {
    ::SetBkMode(hdc, m_parent && m_parent->GetTransparentBackground() ? TRANSPARENT : OPAQUE);
    ::SetBkColor(hdc, background.GetRGB());
    ::SetTextColor(hdc, GetForegroundColour().GetRGB());

    const qzBrush* brush =
        qzTheBrushList ? qzTheBrushList->FindOrCreateBrush(background, qzSOLID) : nullptr;
    return brush ? brush->GetHBRUSH() : nullptr;
}

void qzControl::OnEraseBackground(qzEraseEvent& event) {
    if (event.GetDC())
        FillClientArea(*event.GetDC(), GetBackgroundColour().GetRGB());
}

bool qzControl::MSWOnDraw(QZDRAWITEMSTRUCT*) {
    return false;
}

bool qzControl::MSWOnMeasure(QZMEASUREITEMSTRUCT*) {
    return false;
}

void qzFindMaxSize(QZHWND hwnd, RECT* rect) {
    constexpr RECT kNothingYet = {-1, -1, -1, -1};
    const RECT window = qz::GetWindowRectOf(hwnd);
    if (::EqualRect(rect, &kNothingYet)) {
        *rect = window;
        return;
    }
    // UnionRect() would leave out a window that has no area yet.
    *rect = {std::min(rect->left, window.left), std::min(rect->top, window.top),
             std::max(rect->right, window.right), std::max(rect->bottom, window.bottom)};
}
