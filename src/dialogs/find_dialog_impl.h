#pragma once

#include <qz/dialogs/find_dialog.h>
#include <qz/win32.h>

#include <commdlg.h>
#include <memory>
#include <vector>

/// One native find or replace dialog. It reports by a message to its owner, which is subclassed for
/// as long as any dialog reports to it.
///
/// Windows reads the structure in here until the native dialog is gone, which is after the close
/// event, whose handler usually deletes the qzFindReplaceDialog. So these objects belong to a list
/// of their own and are dropped from it later.
class qzFindReplaceDialogImpl {
public:
    /// Null if Windows makes no dialog. The dialog must have a parent and data.
    static qzFindReplaceDialogImpl* Open(qzFindReplaceDialog& dialog);

    HWND GetHWND() const { return m_hwnd; }

    /// Destroys the native dialog, unless that is closing by itself, and sends no more events.
    void Close();

private:
    using List = std::vector<std::shared_ptr<qzFindReplaceDialogImpl>>;

    explicit qzFindReplaceDialogImpl(qzFindReplaceDialog& dialog);

    static void DropFinished();
    static void Report(const FINDREPLACEA* report);
    static void OnOwnerDestroyed(HWND owner);
    static LRESULT CALLBACK qzFindReplaceParentProc(HWND owner, UINT message, WPARAM wParam,
                                                    LPARAM lParam);

    void SubclassDialog();
    void ReleaseOwner();
    void SendEvent(qzEventType type);

    static List ms_all;
    static UINT ms_msgFindDialog;

    /// Both null after Close().
    qzFindReplaceDialog* m_dialog;
    HWND m_hwndOwner;

    HWND m_hwnd = nullptr;
    std::vector<char> m_findWhat;
    std::vector<char> m_replaceWith;
    FINDREPLACEA m_findReplace = {};
    bool m_wasClosedByUser = false;
};
