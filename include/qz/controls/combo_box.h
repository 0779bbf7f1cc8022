#pragma once

#include <qz/controls/choice.h>
#include <qz/controls/text_events.h>

/// The list is always shown below the edit field.
constexpr long qzCOMBO_SIMPLE = 0x0004;
constexpr long qzCOMBO_SORT = qzCHOICE_SORT;
/// There is no edit field: the value is one of the items.
constexpr long qzCOMBO_READ_ONLY = 0x0010;
/// An edit field with a list that drops down, which is also what no style at all gives.
constexpr long qzCOMBO_DROP_DOWN = 0x0020;
/// Enter and Tab reach the edit field instead of the dialog. A Tab that no handler takes moves the
/// focus on, as in a dialog.
constexpr long qzCOMBO_PROCESS_ENTER = 0x0400;

/// An edit field with a list of suggestions. Picking one sends qzEVT_COMMAND_COMBOBOX_SELECTED
/// and then qzEVT_COMMAND_TEXT_UPDATED; typing sends the latter, Enter qzEVT_COMMAND_TEXT_ENTER.
/// A key-down handler that does not skip the event keeps its key out of the edit field.
/// Like a text control, the edit field answers the menu commands qzID_CUT, qzID_COPY, qzID_PASTE,
/// qzID_UNDO, qzID_REDO, qzID_CLEAR and qzID_SELECT_ALL and their update events, and keeps its own
/// keys for them (Ctrl+X, C, V, Z and A) from a menu's shortcuts.
class QZ_API qzComboBox : public qzChoice {
    QZ_CLASS(qzComboBox)
    QZ_HAS_EVENT_TABLE

public:
    qzComboBox();
    qzComboBox(qzWindow* parent, qzWindowID id, const qzString& value = qzString(),
               const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
               int count = 0, const qzString choices[] = nullptr, long style = 0,
               const qzValidator& validator = qzDefaultValidator,
               const qzString& name = qzComboBoxNameStr);

    bool Create(qzWindow* parent, qzWindowID id, const qzString& value = qzString(),
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                int count = 0, const qzString choices[] = nullptr, long style = 0,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzComboBoxNameStr);

    qzString GetValue() const { return GetLabel(); }
    /// A read-only box selects the item with this text, if it has one.
    virtual void SetValue(const qzString& value);
    virtual void Copy();
    virtual void Cut();
    virtual void Paste();
    virtual void SetInsertionPoint(long pos);
    virtual void SetInsertionPointEnd();
    virtual long GetInsertionPoint() const;
    virtual long GetLastPosition() const;
    virtual void Replace(long from, long to, const qzString& value);
    virtual void Remove(long from, long to);
    /// Selects text in the edit field; (-1, -1) selects all of it.
    virtual void SetSelection(long from, long to);
    using qzChoice::SetSelection;
    /// Does nothing: qzCOMBO_READ_ONLY counts only at creation.
    virtual void SetEditable(bool editable);

    /// The native edit field; for a read-only box, the box itself.
    QZHWND GetEditHWND() const;
    /// Turns a focus or key message of the edit field into events. True if it was consumed.
    bool MSWProcessEditMsg(QZUINT message, QZWPARAM wParam, QZLPARAM lParam);
    void AdoptAttributesFromHWND() override;
    bool MSWCommand(QZUINT code, QZWORD id) override;
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;
    QZHWND MSWGetToolTipPart() const override;
    bool MSWShouldPreProcessMessage(QZMSG* msg) override;

private:
    void OnKeyDown(qzKeyEvent& event);
    void OnEditCommand(qzCommandEvent& event);
    void OnUpdateEditCommand(qzUpdateUIEvent& event);
    /// Whether the focus, in passing to or from `other`, stays within the box and its edit field.
    bool KeepsFocusWith(QZHWND other) const;
    void SubclassEditField();
    void HandleItemPicked();
    bool HandleEditKeyDown(QZWPARAM virtualKey, QZLPARAM lParam);
    bool HandleEditChar(QZWPARAM character, QZLPARAM lParam);
};
