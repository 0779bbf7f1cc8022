#pragma once

#include <qz/controls/control.h>
#include <qz/controls/text_events.h>

/// For multi-line controls.
constexpr long qzTEXT_NO_VSCROLL = 0x0002;
/// Has no effect: a single line always scrolls with the caret.
constexpr long qzTEXT_AUTO_SCROLL = 0x0008;
constexpr long qzTEXT_READ_ONLY = 0x0010;
constexpr long qzTEXT_MULTILINE = 0x0020;
/// Tab reaches the control's key and character events instead of the dialog. Unless a handler of
/// those keeps it, the control offers it to its parent as a navigation key, so that in a panel or
/// dialog it still moves the focus on: a handler that wants a tab in the text writes it.
constexpr long qzTEXT_PROCESS_TAB = 0x0040;
/// A rich edit control, of version 1.0 unless qzTEXT_RICH2 is given.
constexpr long qzTEXT_RICH = 0x0080;
constexpr long qzTEXT_CENTRE = 0x0100;
constexpr long qzTEXT_RIGHT = 0x0200;
/// Enter reaches the control instead of pressing the default button.
constexpr long qzTEXT_PROCESS_ENTER = 0x0400;
constexpr long qzTEXT_PASSWORD = 0x0800;
/// Links are detected and send qzEVT_COMMAND_TEXT_URL. Implies qzTEXT_RICH2.
constexpr long qzTEXT_AUTO_URL = 0x1000;
/// The selection stays visible without the focus: a control that a find dialog searches needs this,
/// since the dialog keeps the focus while the control's found text is selected.
constexpr long qzTEXT_KEEP_SELECTION = 0x2000;
constexpr long qzTEXT_RICH2 = 0x8000;

class qzTextCtrlBase;

/// The look of a stretch of text. Each of its three parts may be left unset.
class QZ_API qzTextAttr {
public:
    qzTextAttr() = default;
    qzTextAttr(const qzColour& textColour, const qzColour& backgroundColour = qzColour(),
               const qzFont& font = qzFont())
        : m_textColour(textColour), m_backgroundColour(backgroundColour), m_font(font) {}

    void SetTextColour(const qzColour& colour) { m_textColour = colour; }
    void SetBackgroundColour(const qzColour& colour) { m_backgroundColour = colour; }
    void SetFont(const qzFont& font) { m_font = font; }
    const qzColour& GetTextColour() const { return m_textColour; }
    const qzColour& GetBackgroundColour() const { return m_backgroundColour; }
    const qzFont& GetFont() const { return m_font; }
    bool HasTextColour() const { return m_textColour.Ok(); }
    bool HasBackgroundColour() const { return m_backgroundColour.Ok(); }
    bool HasFont() const { return m_font.Ok(); }
    bool IsDefault() const { return !HasTextColour() && !HasBackgroundColour() && !HasFont(); }

    /// Takes each part from `attr`, else from `fallback`, else from `control`, which may be null.
    static qzTextAttr Combine(const qzTextAttr& attr, const qzTextAttr& fallback,
                              const qzTextCtrlBase* control);

private:
    qzColour m_textColour;
    qzColour m_backgroundColour;
    qzFont m_font;
};

/// Text comes and goes with LF line ends. Positions are those of the native control, in which a
/// line end counts as two characters, except in rich edit 2.0.
class QZ_API qzTextCtrlBase : public qzControl {
public:
    virtual qzString GetValue() const = 0;
    /// Also clears the modified state and puts the insertion point at the start.
    virtual void SetValue(const qzString& value) = 0;
    virtual qzString GetRange(long from, long to) const;
    /// -1 if there is no such line.
    virtual int GetLineLength(long line) const = 0;
    virtual qzString GetLineText(long line) const = 0;
    virtual int GetNumberOfLines() const = 0;
    virtual bool IsModified() const = 0;
    virtual bool IsEditable() const = 0;
    /// Without a selection, both ends are the insertion point.
    virtual void GetSelection(long* from, long* to) const = 0;
    virtual qzString GetStringSelection() const;
    /// These two can be undone.
    virtual void Replace(long from, long to, const qzString& text) = 0;
    virtual void Remove(long from, long to) = 0;

    /// These two log a failure. Success clears the modified state.
    virtual bool LoadFile(const qzString& fileName);
    /// Without a name, saves to the file last loaded or saved, through a symbolic link to the file
    /// it names. Lines end with CR LF, as Windows has them, unless the file last loaded ended them
    /// with LF alone: then they are saved so, and the file keeps its line ends. A save that fails
    /// leaves the file as it was, unless it is written in place: while another program holds it
    /// open and lets others write it, or when it has other names (hard links), which are to keep
    /// the same text.
    virtual bool SaveFile(const qzString& fileName = qzString());
    /// Clears the modified state.
    virtual void DiscardEdits() = 0;
    /// Limits what the user can enter; 0 lifts the limit.
    virtual void SetMaxLength(unsigned long length);

    /// Replaces the selection.
    virtual void WriteText(const qzString& text) = 0;
    virtual void AppendText(const qzString& text) = 0;
    /// Types the key into the control at once, ahead of any input that is still waiting. True only
    /// if the text's length has changed on return.
    virtual bool EmulateKeyPress(const qzKeyEvent& event);

    /// False if the control cannot show the style: only rich ones can.
    virtual bool SetStyle(long from, long to, const qzTextAttr& style);
    /// The style of text written from now on. It adds to the previous one; an empty one resets it.
    virtual bool SetDefaultStyle(const qzTextAttr& style);
    virtual const qzTextAttr& GetDefaultStyle() const;

    /// -1 if there is no such line, or the column lies outside it.
    virtual long XYToPosition(long column, long line) const = 0;
    virtual bool PositionToXY(long pos, long* column, long* line) const = 0;
    /// Scrolls the line of `pos` to the top.
    virtual void ShowPosition(long pos) = 0;

    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;
    virtual bool CanCopy() const;
    virtual bool CanCut() const;
    virtual bool CanPaste() const;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;

    virtual void SetInsertionPoint(long pos) = 0;
    virtual void SetInsertionPointEnd() = 0;
    virtual long GetInsertionPoint() const = 0;
    virtual long GetLastPosition() const = 0;
    /// (-1, -1) selects everything.
    virtual void SetSelection(long from, long to) = 0;
    virtual void SelectAll();
    virtual void SetEditable(bool editable) = 0;

    bool IsMultiLine() const { return HasFlag(qzTEXT_MULTILINE); }
    bool IsSingleLine() const { return !IsMultiLine(); }

    /// These append. Fractions get two decimals.
    qzTextCtrlBase& operator<<(const qzString& text);
    qzTextCtrlBase& operator<<(float number);
    qzTextCtrlBase& operator<<(double number);
    qzTextCtrlBase& operator<<(int number);
    qzTextCtrlBase& operator<<(long number);
    qzTextCtrlBase& operator<<(char character);

protected:
    void DoUpdateUIText(const qzString& text) override;

    qzString m_fileName;
    /// The file last loaded ended its lines with LF alone, and saving keeps them so.
    bool m_fileHasBareLineEnds = false;
    /// The byte-order mark that it began with, which says its character set: saving writes it in
    /// that set, behind that mark, again. Zero for none.
    unsigned char m_fileMark = 0;
    qzTextAttr m_defaultStyle;
};

/// A plain or rich edit control. It answers the menu commands qzID_CUT, qzID_COPY, qzID_PASTE,
/// qzID_UNDO, qzID_REDO, qzID_CLEAR and qzID_SELECT_ALL, and grows to hold any text.
///
/// Undo and Redo use the control's own buffer, which holds one step on a plain control and on rich
/// edit 1.0. SetValue() and the program's other writes empty it; Replace() and Remove() can be
/// undone. While the control has the focus, a frame asks it first whether its Undo and Redo items
/// are enabled, except in a document frame whose active document keeps a command processor: there
/// the processor decides both items and their commands, so that a view that shows its document
/// again after each change keeps the document's history.
class QZ_API qzTextCtrl : public qzTextCtrlBase {
    QZ_CLASS(qzTextCtrl)
    QZ_HAS_EVENT_TABLE

public:
    qzTextCtrl();
    qzTextCtrl(qzWindow* parent, qzWindowID id, const qzString& value = qzString(),
               const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
               long style = 0, const qzValidator& validator = qzDefaultValidator,
               const qzString& name = qzTextCtrlNameStr);
    ~qzTextCtrl() override;

    /// A rich edit version that is not installed is replaced by the other, or by a plain control.
    bool Create(qzWindow* parent, qzWindowID id, const qzString& value = qzString(),
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = 0, const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzTextCtrlNameStr);

    qzString GetValue() const override;
    void SetValue(const qzString& value) override;
    /// A `to` of -1 stands for the end.
    qzString GetRange(long from, long to) const override;
    int GetLineLength(long line) const override;
    qzString GetLineText(long line) const override;
    int GetNumberOfLines() const override;
    bool IsModified() const override;
    bool IsEditable() const override;
    void GetSelection(long* from, long* to) const override;
    void Clear() override;
    void Replace(long from, long to, const qzString& text) override;
    void Remove(long from, long to) override;
    bool LoadFile(const qzString& fileName) override;
    void DiscardEdits() override;
    void SetMaxLength(unsigned long length) override;
    void WriteText(const qzString& text) override;
    void AppendText(const qzString& text) override;
    bool EmulateKeyPress(const qzKeyEvent& event) override;
    bool SetStyle(long from, long to, const qzTextAttr& style) override;
    bool SetDefaultStyle(const qzTextAttr& style) override;
    long XYToPosition(long column, long line) const override;
    bool PositionToXY(long pos, long* column, long* line) const override;
    void ShowPosition(long pos) override;
    void Copy() override;
    void Cut() override;
    void Paste() override;
    bool CanPaste() const override;
    void Undo() override;
    /// Where the control keeps a single step, undoing it again is the redo, and CanRedo() is then
    /// the same as CanUndo().
    void Redo() override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    void SetInsertionPoint(long pos) override;
    void SetInsertionPointEnd() override;
    long GetInsertionPoint() const override;
    long GetLastPosition() const override;
    void SetSelection(long from, long to) override;
    void SetEditable(bool editable) override;

    bool HasSelection() const;
    /// 1 or 2, or 0 for a plain control.
    int GetRichVersion() const { return m_richVersion; }
    bool IsRich() const { return m_richVersion != 0; }

    void SetWindowStyleFlag(long style) override;
    bool AcceptsFocus() const override;
    bool SetBackgroundColour(const qzColour& colour) override;
    bool SetForegroundColour(const qzColour& colour) override;
    void Command(qzCommandEvent& event) override;

    // Default handlers

    void OnChar(qzKeyEvent& event);
    /// Ctrl+A selects all the text, also where the native field does not know the key.
    void OnKeyDown(qzKeyEvent& event);
    /// Loads the first of the files.
    void OnDropFiles(qzDropFilesEvent& event);
    /// Shows the edit menu that a rich control lacks.
    void OnRightClick(qzMouseEvent& event);
    void OnCut(qzCommandEvent& event);
    void OnCopy(qzCommandEvent& event);
    void OnPaste(qzCommandEvent& event);
    void OnUndo(qzCommandEvent& event);
    void OnRedo(qzCommandEvent& event);
    void OnDelete(qzCommandEvent& event);
    void OnSelectAll(qzCommandEvent& event);
    void OnUpdateCut(qzUpdateUIEvent& event);
    void OnUpdateCopy(qzUpdateUIEvent& event);
    void OnUpdatePaste(qzUpdateUIEvent& event);
    void OnUpdateUndo(qzUpdateUIEvent& event);
    void OnUpdateRedo(qzUpdateUIEvent& event);
    void OnUpdateDelete(qzUpdateUIEvent& event);
    void OnUpdateSelectAll(qzUpdateUIEvent& event);

    void AdoptAttributesFromHWND() override;
    QZDWORD MSWGetStyle(long style, QZDWORD* exStyle = nullptr) const override;
    bool MSWCommand(QZUINT code, QZWORD id) override;
    bool MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) override;
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;
    bool MSWShouldPreProcessMessage(QZMSG* msg) override;
    bool MSWSendsOwnFocusEvents() const override;
    QZHBRUSH OnCtlColor(QZHDC hdc, QZHWND hwnd, QZUINT ctlColor, QZUINT message, QZWPARAM wParam,
                        QZLPARAM lParam) override;

protected:
    qzSize DoGetBestSize() const override;

    void DoWriteText(const qzString& text, bool selectionOnly = true);
    void DoSetSelection(long from, long to, bool scrollCaret = true);
    long GetLengthOfLineContainingPos(long pos) const;
    /// Raises the native limit so that more than `extra` further characters fit. False if the
    /// limit is the application's.
    bool AdjustSpaceLimit(size_t extra = 0);
    /// True if a handler processed the event. The control may be gone when this returns.
    bool SendUpdateEvent();
    /// Writes text that is in `encoding` to a rich edit 2.0 control. False if nothing was written.
    bool StreamIn(const qzString& text, qzFontEncoding encoding, bool selectionOnly = false);

private:
    void Init();
    qzString ToNativeLineEnds(const qzString& text) const;
    qzString GetRichRange(long from, long to) const;
    bool WriteInFontEncoding(const qzString& text, bool selectionOnly);
    void WriteNatively(const qzString& text, bool selectionOnly);
    void SetWholeText(const qzString& text);
    void KeepRichSelectionShown(bool keep);
    void HandleFilteredMessage(QZLPARAM lParam);
    void RequestRichNotifications();
    bool HandleLinkNotification(QZLPARAM lParam);
    bool SendTextEvent(qzEventType type);
    bool IsDocumentHistoryKey(const QZMSG& keyDown) const;

    int m_richVersion;
    /// The next change notification is not reported.
    bool m_suppressNextUpdate;
    bool m_hasMaxLength;
    std::unique_ptr<qzMenu> m_contextMenu;
    qzCursor m_linkCursor;
};
