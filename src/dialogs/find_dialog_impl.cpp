/*
 * Runs the native find and replace dialogs and turns what they report into events. Open() fills a
 * FINDREPLACEA, creates the native window, puts the object in ms_all and subclasses the owner. The
 * registered message then reaches qzFindReplaceParentProc(), Report() finds the object by the
 * address of its structure, and SendEvent() sends the event. Close() cuts the ties to dialog and
 * owner, but the object stays in ms_all until a later Open() finds its window gone.
 */
#include "dialogs/find_dialog_impl.h"
#include "windowing/window_private.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

/// The most that the dialog's structure can say. Each field gets this much room, so that the dialog
/// lets the user type, paste and search for as long a phrase as it can hold, not 79 characters.
constexpr unsigned kBufferSize = MAXWORD;

constexpr DWORD kSearchOptions = FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE;
// These flags are passed on without conversion in both directions, so their values have to agree
// with those of Windows.
static_assert(qzFR_DOWN == FR_DOWN && qzFR_WHOLEWORD == FR_WHOLEWORD &&
              qzFR_MATCHCASE == FR_MATCHCASE);

/// The procedures that the subclassed owners had before.
std::unordered_map<HWND, WNDPROC> oldOwnerProcs;

// lstrcpynA() ends the copy with a null within the given size, so a longer text is cut to 65534
// characters.
std::vector<char> MakeBuffer(const qzString& text) {
    std::vector<char> buffer(kBufferSize);
    ::lstrcpynA(buffer.data(), text.c_str(), static_cast<int>(buffer.size()));
    return buffer;
}

DWORD MapStyle(long style) {
    return ((style & qzFR_NOMATCHCASE) ? FR_NOMATCHCASE : 0) |
           ((style & qzFR_NOWHOLEWORD) ? FR_NOWHOLEWORD : 0) |
           ((style & qzFR_NOUPDOWN) ? FR_NOUPDOWN : 0);
}

// Options may be set beside the action and are ignored: FR_FINDNEXT | FR_DOWN gives the find-next
// event. Without an action the result is qzEVT_NULL, which Report() drops.
qzEventType EventTypeOf(DWORD flags) {
    if (flags & FR_DIALOGTERM)
        return qzEVT_COMMAND_FIND_CLOSE;
    if (flags & FR_FINDNEXT)
        return qzEVT_COMMAND_FIND_NEXT;
    if (flags & FR_REPLACE)
        return qzEVT_COMMAND_FIND_REPLACE;
    return (flags & FR_REPLACEALL) ? qzEVT_COMMAND_FIND_REPLACE_ALL : qzEVT_NULL;
}

UINT_PTR CALLBACK qzFindReplaceDialogHookProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG)
        return FALSE;

    const auto* request = reinterpret_cast<const FINDREPLACEA*>(lParam);
    const auto* dialog = reinterpret_cast<const qzFindReplaceDialog*>(request->lCustData);
    ::SetWindowTextA(window, dialog->GetTitle().c_str());
    // After FALSE here Windows would not show the dialog.
    return TRUE;
}

} // namespace

qzFindReplaceDialogImpl::List qzFindReplaceDialogImpl::ms_all;
UINT qzFindReplaceDialogImpl::ms_msgFindDialog = 0;

qzFindReplaceDialogImpl::qzFindReplaceDialogImpl(qzFindReplaceDialog& dialog)
    : m_dialog(&dialog), m_hwndOwner(dialog.GetParent()->GetHandle()),
      m_findWhat(MakeBuffer(dialog.GetData()->GetFindString())) {
    if (!ms_msgFindDialog)
        ms_msgFindDialog = ::RegisterWindowMessageA(FINDMSGSTRINGA);

    m_findReplace.lStructSize = sizeof m_findReplace;
    m_findReplace.hwndOwner = m_hwndOwner;
    m_findReplace.Flags = FR_ENABLEHOOK | MapStyle(dialog.GetWindowStyle()) |
                          (dialog.GetData()->GetFlags() & kSearchOptions);
    m_findReplace.lCustData = reinterpret_cast<LPARAM>(&dialog);
    m_findReplace.lpfnHook = qzFindReplaceDialogHookProc;
    // Windows writes the typed text into this buffer, so it must not be reallocated while the
    // native dialog exists.
    m_findReplace.lpstrFindWhat = m_findWhat.data();
    m_findReplace.wFindWhatLen = static_cast<WORD>(m_findWhat.size());
    if (dialog.HasFlag(qzFR_REPLACEDIALOG)) {
        m_replaceWith = MakeBuffer(dialog.GetData()->GetReplaceString());
        m_findReplace.lpstrReplaceWith = m_replaceWith.data();
        m_findReplace.wReplaceWithLen = static_cast<WORD>(m_replaceWith.size());
    }
}

qzFindReplaceDialogImpl* qzFindReplaceDialogImpl::Open(qzFindReplaceDialog& dialog) {
    DropFinished();

    const std::shared_ptr<qzFindReplaceDialogImpl> impl(new qzFindReplaceDialogImpl(dialog));
    impl->m_hwnd = dialog.HasFlag(qzFR_REPLACEDIALOG) ? ::ReplaceTextA(&impl->m_findReplace)
                                                      : ::FindTextA(&impl->m_findReplace);
    if (!impl->m_hwnd)
        return nullptr;

    ms_all.push_back(impl);
    impl->SubclassDialog();
    return impl.get();
}

// Both conditions are needed: after Close() the native window may still be using the structure,
// and before Close() the pointer that Open() returned may still be in use.
void qzFindReplaceDialogImpl::DropFinished() {
    const auto isFinished = [](const auto& impl) {
        return !impl->m_dialog && !::IsWindow(impl->m_hwnd);
    };
    ms_all.erase(std::remove_if(ms_all.begin(), ms_all.end(), isFinished), ms_all.end());
}

void qzFindReplaceDialogImpl::Close() {
    m_dialog = nullptr;
    ReleaseOwner();
    if (!m_wasClosedByUser && ::IsWindow(m_hwnd))
        ::DestroyWindow(m_hwnd);
}

void qzFindReplaceDialogImpl::SubclassDialog() {
    // A second dialog with the same owner must not repeat this: the stored procedure would then be
    // qzFindReplaceParentProc() itself, which would call itself without end.
    if (oldOwnerProcs.count(m_hwndOwner) == 0)
        oldOwnerProcs[m_hwndOwner] = qz::ExchangeProcedure(m_hwndOwner, qzFindReplaceParentProc);
}

void qzFindReplaceDialogImpl::ReleaseOwner() {
    // Cleared before the search, so that this object does not count itself. Of two dialogs with
    // one owner, the first to close leaves the subclassing in place and the second undoes it.
    const HWND owner = std::exchange(m_hwndOwner, nullptr);
    const auto reportsToOwner = [owner](const auto& impl) { return impl->m_hwndOwner == owner; };
    if (std::any_of(ms_all.begin(), ms_all.end(), reportsToOwner))
        return;

    // Whoever has subclassed the owner since goes on calling qzFindReplaceParentProc(), so that has
    // to stay.
    if (::GetWindowLongPtrA(owner, GWLP_WNDPROC) !=
        reinterpret_cast<LONG_PTR>(qzFindReplaceParentProc))
        return;
    qz::ExchangeProcedure(owner, oldOwnerProcs[owner]);
    oldOwnerProcs.erase(owner);
}

LRESULT CALLBACK qzFindReplaceDialogImpl::qzFindReplaceParentProc(HWND owner, UINT message,
                                                                  WPARAM wParam, LPARAM lParam) {
    // Looked up first, because a handler may close the last dialog and so erase the entry.
    const auto entry = oldOwnerProcs.find(owner);
    const WNDPROC oldProc = entry != oldOwnerProcs.end() ? entry->second : ::DefWindowProcA;

    if (message == ms_msgFindDialog) {
        // The old procedure gets the structure too, whatever the handlers have done meanwhile.
        const List keptAlive = ms_all;
        Report(reinterpret_cast<const FINDREPLACEA*>(lParam));
        // A handler may have destroyed the owner as well, and then there is no window to pass the
        // message to.
        return ::IsWindow(owner) ? ::CallWindowProcA(oldProc, owner, message, wParam, lParam) : 0;
    }
    if (message == WM_NCDESTROY)
        OnOwnerDestroyed(owner);
    return ::CallWindowProcA(oldProc, owner, message, wParam, lParam);
}

void qzFindReplaceDialogImpl::OnOwnerDestroyed(HWND owner) {
    // Works on a copy, as closing can lead to changes in ms_all. A match on the owner implies a
    // dialog, since Close() clears both pointers together.
    for (const auto& impl : List(ms_all)) {
        if (impl->m_hwndOwner == owner)
            impl->m_dialog->CloseNativeDialog();
    }
    oldOwnerProcs.erase(owner);
}

// The message may also come from a dialog that the application has made itself.
void qzFindReplaceDialogImpl::Report(const FINDREPLACEA* report) {
    // Closed objects are passed over, and comparing addresses leaves the flags of an unknown
    // structure unread.
    const auto sender = std::find_if(ms_all.begin(), ms_all.end(), [report](const auto& impl) {
        return impl->m_dialog && &impl->m_findReplace == report;
    });
    if (sender != ms_all.end() && EventTypeOf(report->Flags) != qzEVT_NULL)
        (*sender)->SendEvent(EventTypeOf(report->Flags));
}

void qzFindReplaceDialogImpl::SendEvent(qzEventType type) {
    // Taken before the close below, because Close() clears m_dialog.
    qzFindReplaceDialog& dialog = *m_dialog;
    qzFindDialogEvent event(type, dialog.GetId());
    event.SetEventObject(&dialog);
    event.SetFlags(m_findReplace.Flags & kSearchOptions);
    event.SetFindString(m_findReplace.lpstrFindWhat);
    if (type == qzEVT_COMMAND_FIND_REPLACE || type == qzEVT_COMMAND_FIND_REPLACE_ALL)
        event.SetReplaceString(m_findReplace.lpstrReplaceWith);

    if (type == qzEVT_COMMAND_FIND_CLOSE) {
        // Set first, so that Close() leaves the native window to Windows, which is already closing
        // it.
        m_wasClosedByUser = true;
        dialog.CloseNativeDialog();
    }
    // Comes last, since nothing here may touch the dialog once a handler has deleted it.
    dialog.Send(event);
}
