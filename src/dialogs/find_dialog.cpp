/*
 * Runs the system's modeless find and replace dialog behind a qzDialog and passes its actions on
 * as events. Create only records the parent and the data; the native dialog is opened by the first
 * Show and kept while hidden. Each action goes through Send, which updates the shared data before
 * any handler sees the event. Since the parent can be deleted first, a WindowWatch is asked before
 * its pointer is used again.
 */
#include <qz/dialogs/find_dialog.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "dialogs/find_dialog_impl.h"
#include "dialogs/system_dialog.h"
#include "graphics/gdi_support.h"
#include "windowing/window_watch.h"

#include <utility>

QZ_DYNAMIC_CLASS(qzFindDialogEvent, qzCommandEvent)

const qzEventType qzEVT_COMMAND_FIND = qzNewEventType();
const qzEventType qzEVT_COMMAND_FIND_NEXT = qzNewEventType();
const qzEventType qzEVT_COMMAND_FIND_REPLACE = qzNewEventType();
const qzEventType qzEVT_COMMAND_FIND_REPLACE_ALL = qzNewEventType();
const qzEventType qzEVT_COMMAND_FIND_CLOSE = qzNewEventType();

qzFindReplaceDialog* qzFindDialogEvent::GetDialog() const {
    return qzDynamicCast<qzFindReplaceDialog>(GetEventObject());
}

void qzFindDialogEvent::Unshare() {
    qzCommandEvent::Unshare();
    // The base class cannot reach this string, which the derived event adds.
    m_replaceWith = m_replaceWith.Clone();
}

void qzFindReplaceDialogBase::Send(qzFindDialogEvent& event) {
    StoreInData(event);
    // Searching for "cat" twice sends a find and then a find next; changing the text to "dog"
    // makes the following one a find again.
    if (event.GetEventType() == qzEVT_COMMAND_FIND_NEXT && event.GetFindString() != m_lastSearch) {
        event.SetEventType(qzEVT_COMMAND_FIND);
        m_lastSearch = event.GetFindString();
    }

    // Dialogs keep their events to themselves, but these are meant for the parent.
    const qz::WindowWatch parent(GetParent());
    // The dialog's own handler comes first and may delete the parent, hence the test of the watch
    // afterwards.
    if (!GetEventHandler()->ProcessEvent(event) && parent)
        parent->GetEventHandler()->ProcessEvent(event);
}

void qzFindReplaceDialogBase::StoreInData(const qzFindDialogEvent& event) {
    if (!m_findReplaceData)
        return;

    m_findReplaceData->SetFlags(event.GetFlags());
    m_findReplaceData->SetFindString(event.GetFindString());
    const bool replaces = event.GetEventType() == qzEVT_COMMAND_FIND_REPLACE ||
                          event.GetEventType() == qzEVT_COMMAND_FIND_REPLACE_ALL;
    // A plain search leaves the stored replacement text alone.
    if (replaces && HasFlag(qzFR_REPLACEDIALOG))
        m_findReplaceData->SetReplaceString(event.GetReplaceString());
}

QZ_DYNAMIC_CLASS(qzFindReplaceDialog, qzDialog)

qzFindReplaceDialog::qzFindReplaceDialog() = default;

qzFindReplaceDialog::qzFindReplaceDialog(qzWindow* parent, qzFindReplaceData* data,
                                         const qzString& title, int style) {
    Create(parent, data, title, style);
}

qzFindReplaceDialog::~qzFindReplaceDialog() {
    CloseNativeDialog();
    // The base destructors run after this and would otherwise still see a parent that no longer
    // exists.
    ForgetDeletedParent();
}

bool qzFindReplaceDialog::Create(qzWindow* parent, qzFindReplaceData* data, const qzString& title,
                                 int style) {
    m_windowStyle = style;
    // Only the pointer is kept, and Send writes through it, so the data must outlive the dialog's
    // use.
    m_findReplaceData = data;
    SetParent(parent);
    m_parentWatch = std::make_unique<qz::WindowWatch>(parent);
    SetTitle(title);
    return parent != nullptr;
}

void qzFindReplaceDialog::ForgetDeletedParent() {
    if (m_parentWatch && !*m_parentWatch)
        SetParent(nullptr);
}

bool qzFindReplaceDialog::Show(bool show) {
    // Hiding a dialog that was never shown stops at the first test, so it does not open the native
    // one.
    if (show == IsShown() || (!m_impl && !OpenNativeDialog()))
        return false;

    m_isShown = show;
    ::ShowWindow(GetHWND(), show ? SW_SHOW : SW_HIDE);
    return true;
}

bool qzFindReplaceDialog::OpenNativeDialog() {
    // Must come before the test of GetParent, which would otherwise accept a pointer to a deleted
    // window.
    ForgetDeletedParent();
    if (!m_findReplaceData || !GetParent())
        return false;

    m_impl = qzFindReplaceDialogImpl::Open(*this);
    if (!m_impl) {
        qzLogError(qzTranslate("Failed to create the standard find/replace dialog (error code %d)"),
                   static_cast<int>(::CommDlgExtendedError()));
        return false;
    }
    SetHWND(m_impl->GetHWND());
    return true;
}

void qzFindReplaceDialog::CloseNativeDialog() {
    m_isShown = false;
    SetHWND(nullptr);
    // m_impl is cleared before Close runs, so a call that comes back here meanwhile finds nothing
    // left to close.
    if (m_impl)
        std::exchange(m_impl, nullptr)->Close();
}

void qzFindReplaceDialog::DoGetSize(int* width, int* height) const {
    qz::Store(width, height, qz::kSystemDialogSize);
}

void qzFindReplaceDialog::DoGetClientSize(int* width, int* height) const {
    qz::Store(width, height, qz::kSystemDialogClientSize);
}

// Requests to move or resize are ignored.
void qzFindReplaceDialog::DoSetSize(int, int, int, int, int) {}
