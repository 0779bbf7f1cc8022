/// \file
/// The system's modeless dialogs for finding and replacing text. The searching is the
/// application's: it gets an event for each button that the user presses.
///
/// The dialog keeps the focus while the user searches, and a text control shows its selection only
/// while it has the focus, unless it has the style qzTEXT_KEEP_SELECTION: give the control that
/// style, or the text that a search selects stays invisible until the user goes back to it. The
/// editor example does so.
#pragma once

#include <qz/windowing/dialog.h>

#include <memory>

class qzFindReplaceDialog;
class qzFindReplaceDialogImpl;

// The options of a search.
constexpr int qzFR_DOWN = 0x1;
constexpr int qzFR_WHOLEWORD = 0x2;
constexpr int qzFR_MATCHCASE = 0x4;

// The styles of the dialog.
constexpr int qzFR_REPLACEDIALOG = 0x1;
constexpr int qzFR_NOUPDOWN = 0x2;
constexpr int qzFR_NOMATCHCASE = 0x4;
constexpr int qzFR_NOWHOLEWORD = 0x8;

/// The first search for a text.
extern QZ_API const qzEventType qzEVT_COMMAND_FIND;
/// A further search for the same text.
extern QZ_API const qzEventType qzEVT_COMMAND_FIND_NEXT;
extern QZ_API const qzEventType qzEVT_COMMAND_FIND_REPLACE;
extern QZ_API const qzEventType qzEVT_COMMAND_FIND_REPLACE_ALL;
/// The user closed the dialog. The object remains: delete it, or show it again.
extern QZ_API const qzEventType qzEVT_COMMAND_FIND_CLOSE;

/// What the dialog opens with. It is brought up to date before each event.
class QZ_API qzFindReplaceData : public qzObject {
public:
    explicit qzFindReplaceData(qzUint32 flags = 0) : m_flags(flags) {}

    qzUint32 GetFlags() const { return m_flags; }
    void SetFlags(qzUint32 flags) { m_flags = flags; }
    const qzString& GetFindString() const { return m_findWhat; }
    void SetFindString(const qzString& text) { m_findWhat = text; }
    const qzString& GetReplaceString() const { return m_replaceWith; }
    void SetReplaceString(const qzString& text) { m_replaceWith = text; }

private:
    qzUint32 m_flags;
    qzString m_findWhat;
    qzString m_replaceWith;
};

class QZ_API qzFindDialogEvent : public qzCommandEvent {
    QZ_CLASS(qzFindDialogEvent)

public:
    explicit qzFindDialogEvent(qzEventType type = qzEVT_NULL, int id = 0)
        : qzCommandEvent(type, id) {}
    qzEvent* Clone() const override { return new qzFindDialogEvent(*this); }

    int GetFlags() const { return GetInt(); }
    void SetFlags(int flags) { SetInt(flags); }
    const qzString& GetFindString() const { return GetString(); }
    void SetFindString(const qzString& text) { SetString(text); }
    /// Empty except in the two replace events.
    const qzString& GetReplaceString() const { return m_replaceWith; }
    void SetReplaceString(const qzString& text) { m_replaceWith = text; }

    qzFindReplaceDialog* GetDialog() const;

protected:
    void Unshare() override;

private:
    qzString m_replaceWith;
};

class QZ_API qzFindReplaceDialogBase : public qzDialog {
public:
    /// The data stays the caller's and must outlive the dialog.
    qzFindReplaceData* GetData() const { return m_findReplaceData; }
    void SetData(qzFindReplaceData* data) { m_findReplaceData = data; }

    /// Stores the event's values in the data and offers the event to the dialog and then to its
    /// parent. The dialog may be gone when this returns.
    void Send(qzFindDialogEvent& event);

protected:
    qzFindReplaceData* m_findReplaceData = nullptr;
    /// The text of the last qzEVT_COMMAND_FIND.
    qzString m_lastSearch;

private:
    void StoreInData(const qzFindDialogEvent& event);
};

/// The parent does not own the dialog: the application deletes it, before or after the parent.
class QZ_API qzFindReplaceDialog : public qzFindReplaceDialogBase {
    QZ_CLASS(qzFindReplaceDialog)

public:
    qzFindReplaceDialog();
    qzFindReplaceDialog(qzWindow* parent, qzFindReplaceData* data, const qzString& title,
                        int style = 0);
    ~qzFindReplaceDialog() override;

    /// False without a parent. The native window is made by Show().
    bool Create(qzWindow* parent, qzFindReplaceData* data, const qzString& title, int style = 0);

    /// Takes effect when the native window is next made.
    void SetTitle(const qzString& title) override { m_title = title; }
    qzString GetTitle() const override { return m_title; }

    /// False if nothing changes, without a parent or data, or if Windows makes no dialog.
    bool Show(bool show = true) override;

protected:
    void DoGetSize(int* width, int* height) const override;
    void DoGetClientSize(int* width, int* height) const override;
    void DoSetSize(int x, int y, int width, int height, int flags) override;

private:
    friend class qzFindReplaceDialogImpl;

    bool OpenNativeDialog();
    void CloseNativeDialog();
    void ForgetDeletedParent();

    qzString m_title;
    /// Null while there is no native dialog.
    qzFindReplaceDialogImpl* m_impl = nullptr;
    std::unique_ptr<qz::WindowWatch> m_parentWatch;
};
