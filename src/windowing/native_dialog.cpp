// Windows laid out by a dialog resource. This is a bridge: it creates objects of the controls
// layer.
#include "windowing/window_private.h"

#include <qz/controls/bitmap_button.h>
#include <qz/controls/check_box.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/list_box.h>
#include <qz/controls/radio_button.h>
#include <qz/controls/scroll_bar.h>
#include <qz/controls/slider.h>
#include <qz/controls/spin_button.h>
#include <qz/controls/static_bitmap.h>
#include <qz/controls/static_box.h>
#include <qz/controls/static_text.h>
#include <qz/controls/text_ctrl.h>
#include <qz/core/log.h>
#include <qz/windowing/app.h>
#include <qz/windowing/window_utils.h>

namespace {

// The kind of a button or static is in the low bits of its style; the other bits of the low byte
// only place the text or the picture, so a check box with its text on the left is a check box.

qzWindow* NewButton(BYTE style, long id) {
    if (style & BS_BITMAP) {
        qzLogError("Have not yet implemented bitmap button as BS_BITMAP button.");
        return new qzBitmapButton;
    }
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return new qzCheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return new qzRadioButton;
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: return new qzButton;
    case BS_GROUPBOX: return new qzStaticBox;
    case BS_OWNERDRAW: return new qzBitmapButton;
    }
    qzLogError("Don't know what kind of button this is: id = %ld", id);
    return nullptr;
}

qzWindow* NewStatic(BYTE style) {
    const int kind = style & SS_TYPEMASK;
    // Every kind that shows a line of text, however it is placed.
    if (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
        kind == SS_LEFTNOWORDWRAP)
        return new qzStaticText;
    if (kind != SS_BITMAP)
        return nullptr;
    qzLogError("Please make SS_BITMAP statics into owner-draw buttons.");
    return new qzStaticBitmap;
}

/// An object, as yet without a native window, of the class that suits `hwnd`; or null.
qzWindow* NewControlFor(HWND hwnd, long id) {
    const qzString className = qzGetWindowClass(hwnd).Upper();
    const BYTE style = LOBYTE(::GetWindowLongA(hwnd, GWL_STYLE));
    if (className == "BUTTON")
        return NewButton(style, id);
    if (className == "STATIC")
        return NewStatic(style);
    if (className == "COMBOBOX")
        return new qzComboBox;
    if (className == "EDIT")
        return new qzTextCtrl;
    if (className == "LISTBOX")
        return new qzListBox;
    if (className == "SCROLLBAR")
        return new qzScrollBar;
    if (className == "MSCTLS_UPDOWN32")
        return new qzSpinButton;
    if (className == "MSCTLS_TRACKBAR32")
        return new qzSlider;
    qzLogError("Don't know how to convert from Windows class %s", className.c_str());
    return nullptr;
}

} // namespace

bool qzWindow::LoadNativeDialog(qzWindow* parent, qzWindowID id) {
    SetId(id);
    return LoadDialogResource(parent, MAKEINTRESOURCEA(id));
}

bool qzWindow::LoadNativeDialog(qzWindow* parent, const qzString& name) {
    SetName(name);
    return LoadDialogResource(parent, name.c_str());
}

bool qzWindow::LoadDialogResource(qzWindow* parent, const char* resource) {
    const qzWindowCreationHook hook(this);
    const HWND hwnd = ::CreateDialogParamA(
        qzGetInstance(), resource, parent ? parent->GetHWND() : nullptr, qz::DialogTemplateProc, 0);
    if (!hwnd)
        return false;

    AdoptNativeWindow(hwnd);
    m_windowStyle |= qzTAB_TRAVERSAL;
    if (parent)
        parent->AddChild(this);
    else
        qzTopLevelWindows.Append(this);

    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        CreateWindowFromHWND(this, child);
    return true;
}

void qzWindow::AdoptNativeWindow(QZHWND hwnd) {
    m_hWnd = hwnd;
    SubclassWin(hwnd);
    m_isShown = ::GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE;
    m_isEnabled = ::IsWindowEnabled(hwnd);
}

qzWindow* qzWindow::CreateWindowFromHWND(qzWindow* parent, QZHWND hwnd) {
    const qzWindowID id = LOWORD(qzGetWindowId(hwnd));
    qzWindow* control = parent ? NewControlFor(hwnd, id) : nullptr;
    if (!control)
        return nullptr;
    parent->AddChild(control);
    control->SetId(id);
    control->AdoptNativeWindow(hwnd);
    control->AdoptAttributesFromHWND();
    control->SetupColours();
    return control;
}

void qzWindow::AdoptAttributesFromHWND() {
    const LONG native = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    m_windowStyle |= (native & WS_VSCROLL ? qzVSCROLL : 0) | (native & WS_HSCROLL ? qzHSCROLL : 0);
}

qzWindow* qzWindow::GetWindowChild1(qzWindowID id) {
    return FindWindow(long{id});
}

qzWindow* qzWindow::GetWindowChild(qzWindowID id) {
    if (qzWindow* known = GetWindowChild1(id))
        return known;
    const HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item)
        return nullptr;
    // A negative id finds an item that was adopted under its low sixteen bits.
    qzWindow* adopted = qzFindWinFromHandle(item);
    return adopted ? adopted : CreateWindowFromHWND(this, item);
}
