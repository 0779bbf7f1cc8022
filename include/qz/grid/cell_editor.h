/// \file
/// The objects with which the user changes the cells of a grid. None of them stores anything
/// unless the user has changed what the control was loaded with.
#pragma once

#include <qz/core/string_array.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/font.h>
#include <qz/grid/cell_worker.h>
#include <qz/windowing/events.h>

#include <optional>

class qzCheckBox;
class qzComboBox;
class qzControl;
class qzGrid;
class qzGridCellAttr;
class qzSpinCtrl;
class qzTextCtrl;

/// One editor, with one control, serves all the cells that share it. The grid calls Create() once;
/// then, for each edit, SetSize(), Show(true), BeginEdit(), and later Show(false) and EndEdit().
class QZ_API qzGridCellEditor : public qzGridCellWorker {
public:
    bool IsCreated() const { return m_control != nullptr; }
    qzControl* GetControl() const { return m_control; }
    void SetControl(qzControl* control) { m_control = control; }
    /// Lent by the grid while it places and starts the editor; null otherwise.
    qzGridCellAttr* GetCellAttr() const { return m_attr; }
    void SetCellAttr(qzGridCellAttr* attr) { m_attr = attr; }

    /// An override makes the control and then calls this, which takes ownership of `evtHandler`
    /// and pushes it onto the control.
    virtual void Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) = 0;
    virtual void SetSize(const qzRect& rect);
    /// While it is shown, the control has the colours and the font of `attr`.
    virtual void Show(bool show, qzGridCellAttr* attr = nullptr);
    /// Paints the part of the cell that the control leaves uncovered.
    virtual void PaintBackground(const qzRect& rectCell, qzGridCellAttr* attr);
    /// Loads the cell's value and takes the focus.
    virtual void BeginEdit(int row, int col, qzGrid* grid) = 0;
    /// Stores the value if it has changed, and tells whether it has.
    virtual bool EndEdit(int row, int col, qzGrid* grid) = 0;
    /// Puts the starting value back into the control.
    virtual void Reset() = 0;
    /// Whether this key starts an edit.
    virtual bool IsAcceptedKey(qzKeyEvent& event);
    /// Receives the key that has started the edit.
    virtual void StartingKey(qzKeyEvent& event);
    virtual void StartingClick();
    /// Receives an Enter key that the grid has left.
    virtual void HandleReturn(qzKeyEvent& event);
    /// Destroys the control. A grid does this to its editors when it is destroyed.
    virtual void Destroy();
    /// The copy has no control.
    virtual qzGridCellEditor* Clone() const = 0;

protected:
    ~qzGridCellEditor() override;

    qzControl* m_control = nullptr;

private:
    void TakeLook(const qzGridCellAttr& attr);
    void RestoreLook();

    qzGridCellAttr* m_attr = nullptr;
    qzEvtHandler* m_evtHandler = nullptr;
    qzColour m_oldForeground;
    qzColour m_oldBackground;
    qzFont m_oldFont;
};

/// Stands in front of an editor's control and gives Escape, Tab and Enter to the grid.
class QZ_API qzGridCellEditorEvtHandler : public qzEvtHandler {
    QZ_CLASS(qzGridCellEditorEvtHandler)
    QZ_HAS_EVENT_TABLE

public:
    qzGridCellEditorEvtHandler() = default;
    qzGridCellEditorEvtHandler(qzGrid* grid, qzGridCellEditor* editor)
        : m_grid(grid), m_editor(editor) {}

    /// Without a reference for the caller.
    qzGridCellEditor* GetEditor() const { return m_editor; }

    void OnKeyDown(qzKeyEvent& event);
    void OnChar(qzKeyEvent& event);

private:
    qzGrid* m_grid = nullptr;
    qzGridCellEditor* m_editor = nullptr;
};

class QZ_API qzGridCellTextEditor : public qzGridCellEditor {
public:
    /// The maximum length.
    void SetParameters(const qzString& params) override;
    void Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) override;
    void SetSize(const qzRect& rect) override;
    void PaintBackground(const qzRect& rectCell, qzGridCellAttr* attr) override;
    void BeginEdit(int row, int col, qzGrid* grid) override;
    bool EndEdit(int row, int col, qzGrid* grid) override;
    void Reset() override;
    bool IsAcceptedKey(qzKeyEvent& event) override;
    void StartingKey(qzKeyEvent& event) override;
    qzGridCellEditor* Clone() const override;

protected:
    qzTextCtrl* GetTextCtrl() const;
    /// Loads the control, selects its text and gives it the focus.
    void DoBeginEdit(const qzString& value);
    void DoReset(const qzString& value);
    /// The control's text, if it differs from what was loaded or last taken.
    std::optional<qzString> TakeChangedText();

private:
    unsigned m_maxLength = 0;
    qzString m_startValue;
    /// As the control reports it, which may differ in its line ends.
    qzString m_loadedText;
};

/// A spin control if the limits differ, otherwise a text control.
class QZ_API qzGridCellNumberEditor : public qzGridCellTextEditor {
public:
    explicit qzGridCellNumberEditor(int min = -1, int max = -1) : m_min(min), m_max(max) {}

    /// "minimum,maximum".
    void SetParameters(const qzString& params) override;
    void Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) override;
    void BeginEdit(int row, int col, qzGrid* grid) override;
    bool EndEdit(int row, int col, qzGrid* grid) override;
    void Reset() override;
    bool IsAcceptedKey(qzKeyEvent& event) override;
    void StartingKey(qzKeyEvent& event) override;
    qzGridCellEditor* Clone() const override;

private:
    qzSpinCtrl* GetSpinCtrl() const;
    std::optional<qzString> TakeChangedSpinText();

    int m_min;
    int m_max;
    /// None for a cell that is empty or not a number.
    std::optional<long> m_oldValue;
    qzString m_spinStartText;
    int m_loadedSpinValue = 0;
};

class QZ_API qzGridCellFloatEditor : public qzGridCellTextEditor {
public:
    /// As in printf(); -1 is none. The precision counts only together with a width.
    explicit qzGridCellFloatEditor(int width = -1, int precision = -1)
        : m_width(width), m_precision(precision) {}

    /// "width,precision".
    void SetParameters(const qzString& params) override;
    void Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) override;
    void BeginEdit(int row, int col, qzGrid* grid) override;
    bool EndEdit(int row, int col, qzGrid* grid) override;
    bool IsAcceptedKey(qzKeyEvent& event) override;
    void StartingKey(qzKeyEvent& event) override;
    qzGridCellEditor* Clone() const override;

    /// The cell's number, formatted.
    qzString GetString() const;

private:
    int m_width;
    int m_precision;
    /// None for a cell that is empty or not a number.
    std::optional<double> m_oldValue;
};

/// As text, it stores "1" and "". The click that starts it also toggles it.
class QZ_API qzGridCellBoolEditor : public qzGridCellEditor {
public:
    void Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) override;
    void SetSize(const qzRect& rect) override;
    void Show(bool show, qzGridCellAttr* attr = nullptr) override;
    void BeginEdit(int row, int col, qzGrid* grid) override;
    bool EndEdit(int row, int col, qzGrid* grid) override;
    void Reset() override;
    bool IsAcceptedKey(qzKeyEvent& event) override;
    void StartingClick() override;
    qzGridCellEditor* Clone() const override;

private:
    qzCheckBox* GetCheckBox() const;

    bool m_startValue = false;
};

class QZ_API qzGridCellChoiceEditor : public qzGridCellEditor {
public:
    explicit qzGridCellChoiceEditor(unsigned count = 0, const qzString choices[] = nullptr,
                                    bool allowOthers = false);

    /// The choices, separated by commas. They do not reach a control that exists already.
    void SetParameters(const qzString& params) override;
    void Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) override;
    void BeginEdit(int row, int col, qzGrid* grid) override;
    bool EndEdit(int row, int col, qzGrid* grid) override;
    void Reset() override;
    qzGridCellEditor* Clone() const override;

protected:
    qzComboBox* GetComboBox() const;

    qzArrayString m_choices;

private:
    class ComboBox;

    void LoadStartValue();

    qzString m_startValue;
    qzString m_loadedText;
    bool m_allowOthers;
    /// Picking the choice that was shown in place of an unknown value counts as a change.
    bool m_picked = false;
};

/// For cells that hold the index of a choice.
class QZ_API qzGridCellEnumEditor : public qzGridCellChoiceEditor {
public:
    /// The choices are separated by commas.
    explicit qzGridCellEnumEditor(const qzString& choices = qzString());

    void BeginEdit(int row, int col, qzGrid* grid) override;
    bool EndEdit(int row, int col, qzGrid* grid) override;
    void Reset() override;
    qzGridCellEditor* Clone() const override;

private:
    long m_startIndex = qzNOT_FOUND;
};

/// A text editor with several lines.
class QZ_API qzGridCellAutoWrapStringEditor : public qzGridCellTextEditor {
public:
    void Create(qzWindow* parent, qzWindowID id, qzEvtHandler* evtHandler) override;
    qzGridCellEditor* Clone() const override;
};
