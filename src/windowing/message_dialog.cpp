#include <qz/windowing/message_dialog.h>

#include <qz/core/app_base.h>
#include <qz/win32.h>

namespace {

UINT MapButtons(long style) {
    if (style & qzOK)
        return (style & qzCANCEL) ? MB_OKCANCEL : MB_OK;
    if (!(style & qzYES_NO))
        return MB_OK;
    return ((style & qzCANCEL) ? MB_YESNOCANCEL : MB_YESNO) |
           ((style & qzNO_DEFAULT) ? MB_DEFBUTTON2 : MB_DEFBUTTON1);
}

UINT MapIcon(long style) {
    if (style & qzICON_WARNING)
        return MB_ICONWARNING;
    if (style & qzICON_ERROR)
        return MB_ICONERROR;
    if (style & qzICON_INFORMATION)
        return MB_ICONINFORMATION;
    return (style & qzICON_QUESTION) ? MB_ICONQUESTION : 0;
}

int MapAnswer(int answer) {
    switch (answer) {
    case IDOK: return qzID_OK;
    case IDYES: return qzID_YES;
    case IDNO: return qzID_NO;
    default: return qzID_CANCEL;
    }
}

} // namespace

QZ_ABSTRACT_CLASS(qzMessageDialog, qzDialog)

qzMessageDialog::qzMessageDialog(qzWindow* parent, const qzString& message, const qzString& caption,
                                 long style, const qzPoint&)
    : m_caption(caption), m_message(message), m_dialogStyle(style), m_owner(parent) {}

int qzMessageDialog::ShowModal() {
    // Before the main loop runs, a message left in the queue can keep the box from appearing.
    if (qzTheApp && !qzTheApp->GetTopWindow())
        while (qzTheApp->Pending())
            qzTheApp->Dispatch();

    const qzWindow* owner = m_owner ? m_owner : FindSuitableParent();
    const HWND nativeOwner = owner ? owner->GetHWND() : nullptr;
    const UINT flags = MapButtons(m_dialogStyle) | MapIcon(m_dialogStyle) |
                       ((m_dialogStyle & qzSTAY_ON_TOP) ? MB_TOPMOST : 0) |
                       (nativeOwner ? MB_APPLMODAL : MB_TASKMODAL);
    return MapAnswer(::MessageBoxA(nativeOwner, m_message.c_str(), m_caption.c_str(), flags));
}

int qzMessageBox(const qzString& message, const qzString& caption, long style, qzWindow* parent,
                 int, int) {
    switch (qzMessageDialog(parent, message, caption, style).ShowModal()) {
    case qzID_OK: return qzOK;
    case qzID_YES: return qzYES;
    case qzID_NO: return qzNO;
    default: return qzCANCEL;
    }
}
