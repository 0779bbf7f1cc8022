/*
 * Runs the life of an in-place cell edit: starting it, showing the control, storing the value and
 * taking the control down. EnableCellEditControl leads to BeginEditing or EndEditing;
 * m_cellEditCtrlEnabled says that an edit is on, and m_activeEditor holds a reference to its
 * editor. Events and focus changes run handlers that may move the cursor, end the edit or destroy
 * the grid. The code therefore holds extra references to editors, watches the window and checks
 * its state again after such calls.
 */
#include <qz/grid/grid.h>

#include <qz/controls/control.h>

#include "grid/counted.h"
#include "grid/grid_axis.h"
#include "windowing/window_watch.h"

#include <utility>

using qz::Adopt;
using qz::Share;

namespace {

void HideEditor(qzGridCellEditor& editor, qzWindow* cellWindow) {
    // Hiding the control can run handlers that destroy the cell window, so it is watched before it
    // is given the focus.
    const qz::WindowWatch cells(cellWindow);
    editor.Show(false);
    if (cells)
        cells->SetFocus();
}

} // namespace

void qzGrid::EnableEditing(bool edit) {
    if (edit == m_editable)
        return;
    const qz::WindowWatch self(this);
    // This must come before m_editable is cleared, because EnableCellEditControl does nothing in a
    // grid that is not editable.
    if (!edit)
        EnableCellEditControl(false);
    if (!self)
        return;
    m_editable = edit;
    AbandonEdit(); // one that a handler has just started
}

bool qzGrid::IsCurrentCellReadOnly() const {
    return IsReadOnly(GetCursorRow(), GetCursorCol());
}

bool qzGrid::CanEnableCellControl() const {
    return m_editable && !IsCurrentCellReadOnly();
}

bool qzGrid::IsCellEditControlEnabled() const {
    return m_cellEditCtrlEnabled && !IsCurrentCellReadOnly();
}

bool qzGrid::IsCellEditControlShown() const {
    return m_activeEditor && m_activeEditor->IsCreated() && m_activeEditor->GetControl()->IsShown();
}

void qzGrid::EnableCellEditControl(bool enable) {
    if (!m_editable)
        return;
    const qz::WindowWatch self(this);
    // Editing needs a current cell, so the first one is chosen if there is none. That may run
    // handlers, which is why the grid and the editing state are examined only afterwards.
    if (m_currentCellCoords == qzGridNoCellCoords)
        SetCurrentCell({0, 0});
    if (!self || enable == m_cellEditCtrlEnabled)
        return;
    if (enable)
        BeginEditing();
    else
        EndEditing();
}

void qzGrid::BeginEditing() {
    // Tested before the event and again after it, as a handler may have moved the cursor or made
    // the cell read-only.
    const auto canEdit = [this] { return IsCell(m_currentCellCoords) && CanEnableCellControl(); };
    if (!canEdit() ||
        SendEvent(qzEVT_GRID_EDITOR_SHOWN, GetCursorRow(), GetCursorCol()) == kEventVetoed ||
        !canEdit())
        return;
    // ShowCellEditControl returns at once unless this is set.
    m_cellEditCtrlEnabled = true;
    ShowCellEditControl();
}

void qzGrid::EndEditing() {
    const qz::WindowWatch self(this);
    // A handler may end the edit again from within the announcement. That inner call skips this
    // part and goes on to store the value; the outer one then finds no active editor and stores
    // nothing, so the value is stored once.
    if (!m_announcingEditEnd) {
        m_announcingEditEnd = true;
        SendEvent(qzEVT_GRID_EDITOR_HIDDEN, GetCursorRow(), GetCursorCol());
        if (self)
            HideCellEditControl(); // a handler of the lost focus may end the edit for us
        if (!self)
            return;
        m_announcingEditEnd = false;
    }

    // The edit is over before the change is announced, so its handler may move or delete freely.
    const auto editor = Adopt(Share(m_activeEditor));
    // This drops the grid's own reference; the one taken above keeps the editor alive for
    // StoreEdit.
    AbandonEdit();
    if (self && editor)
        StoreEdit(*editor);
}

// Ends the edit without storing or announcing anything. It is over before the control loses the
// focus, so that a handler of that finds nothing to store either.
void qzGrid::AbandonEdit() {
    // Must be read first, since the answer depends on m_activeEditor, which the next line clears.
    const bool shown = IsCellEditControlShown();
    const auto editor = Adopt(std::exchange(m_activeEditor, nullptr));
    m_cellEditCtrlEnabled = false;
    if (!shown)
        return;
    RefreshRowsOf(m_currentCellCoords);
    HideEditor(*editor, m_gridWin);
}

// Stores the value while the edit goes on. The extra reference protects the editor from a handler
// that ends the edit meanwhile.
void qzGrid::SaveEditControlValue() {
    if (const auto editor = Adopt(Share(m_activeEditor)))
        StoreEdit(*editor);
}

void qzGrid::StoreEdit(qzGridCellEditor& editor) {
    if (!editor.IsCreated() || !IsCell(m_currentCellCoords) || IsCurrentCellReadOnly())
        return;

    const qz::WindowWatch self(this);
    const int row = GetCursorRow();
    const int col = GetCursorCol();
    // Read before EndEdit writes the new value, so that a veto can bring it back.
    const qzString oldValue = GetCellValue(row, col);
    // An editor that reports no change ends the matter here, without an event.
    if (!editor.EndEdit(row, col, this) || !self)
        return;
    RefreshRowsOf({row, col});

    m_changedCell.Set(row, col);
    const bool vetoed = SendEvent(qzEVT_GRID_CELL_CHANGE, row, col) == kEventVetoed;
    if (!self)
        return;
    // The position is read back from the member rather than from row and col, so a change made to
    // it during the event counts. If it no longer names a cell, a veto restores nothing.
    const qzGridCellCoords changed = std::exchange(m_changedCell, qzGridNoCellCoords);
    if (vetoed && IsCell(changed))
        SetCellValue(changed.GetRow(), changed.GetCol(), oldValue);
}

// A cell that no scroll position shows whole need only be partly in view.
bool qzGrid::IsCursorInViewForEditing() const {
    const qzRect cell = CellToRect(m_currentCellCoords);
    const qzSize window = m_gridWin->GetClientSize();
    // In a window 400 pixels wide, a cell of 390 exceeds 385 and counts as too large.
    const bool tooLarge = cell.width > window.width - qz::kGridScrollUnit ||
                          cell.height > window.height - qz::kGridScrollUnit;
    return IsVisible(m_currentCellCoords, !tooLarge);
}

// False if the edit has not survived the announcement of a new control.
bool qzGrid::CreateEditorControl(qzGridCellEditor& editor) {
    editor.Create(m_gridWin, qzID_ANY, new qzGridCellEditorEvtHandler(this, &editor));

    const qz::WindowWatch self(this);
    qzGridEditorCreatedEvent event(GetId(), qzEVT_GRID_EDITOR_CREATED, this, GetCursorRow(),
                                   GetCursorCol(), editor.GetControl());
    GetEventHandler()->ProcessEvent(event);
    // The grid is checked first, because its members may be read only if it still exists.
    return self && m_activeEditor == &editor && editor.IsCreated();
}

// The editor covers the grid lines before its cell, and the empty cells that a long text needs.
qzRect qzGrid::GetEditorRect(const qzGridCellAttr& attr) const {
    const Block span = GetSpan(m_currentCellCoords);
    qzRect rect = ToDevice(BlockToRect(span));
    rect.Offset(rect.x > 0 ? -1 : 0, rect.y > 0 ? -1 : 0);

    // Stays 0 unless the cell may overflow, and then the loop below never widens the editor.
    int wanted = 0;
    if (attr.GetOverflow())
        GetTextExtent(GetCellValue(span.top, span.left), &wanted, nullptr, nullptr, nullptr,
                      &attr.GetFont());
    const int room = m_gridWin->GetClientSize().width - rect.x;
    for (int col = span.right + 1; rect.width < std::min(wanted, room) && m_cols->Has(col); ++col) {
        int rows = 1;
        GetCellSize(span.top, col, &rows, nullptr);
        // A row size other than 1 marks a cell that spans several rows or is covered by another,
        // so the editor stops before it. With a width of 80, a wanted width of 200 and free
        // columns of 60, two columns are added.
        if (rows != 1 || !m_table->IsEmptyCell(span.top, col))
            break;
        rect.width += GetColWidth(col);
    }
    rect.width = std::min(rect.width, room);
    return rect;
}

void qzGrid::ShowCellEditControl() {
    if (!m_cellEditCtrlEnabled)
        return;
    // The value and editor of a span belong to its main cell, so the cursor moves there before the
    // row and column are read.
    m_currentCellCoords = GetSpan(m_currentCellCoords).TopLeft();
    const int row = GetCursorRow();
    const int col = GetCursorCol();
    if (!m_activeEditor)
        m_activeEditor = GetCellEditor(row, col);
    if (!m_activeEditor || IsCurrentCellReadOnly() || !IsCursorInViewForEditing()) {
        AbandonEdit();
        return;
    }

    const auto editor = Adopt(Share(m_activeEditor));
    // On failure nothing more is touched, as the grid itself may be gone.
    if (!editor->IsCreated() && !CreateEditorControl(*editor))
        return;
    const auto attr = Adopt(GetCellAttr(row, col));
    editor->SetCellAttr(attr.get());
    editor->SetSize(GetEditorRect(*attr));
    editor->Show(true, attr.get());
    RefreshBlock(Block::Of(m_currentCellCoords));
    CalcDimensions();
    editor->BeginEdit(row, col, this);
    // The attribute was only lent to the editor, and this function's reference to it ends here.
    editor->SetCellAttr(nullptr);
}

// Leaves the editor active and the edit on, unlike AbandonEdit, so the value can still be stored.
void qzGrid::HideCellEditControl() {
    if (!IsCellEditControlShown())
        return;
    RefreshRowsOf(m_currentCellCoords);
    HideEditor(*Adopt(Share(m_activeEditor)), m_gridWin);
}

// An editor may outlive the grid, but its control is a child of the cell window and cannot.
void qzGrid::DestroyEditorControls() {
    const auto active = Adopt(std::exchange(m_activeEditor, nullptr));
    m_cellEditCtrlEnabled = false;
    // The children are watched because destroying one control may take others with it. A child
    // counts as an editor's control if an editor handler is found in its handler chain; the others
    // are left alone.
    for (const qz::WindowWatch& child : qz::WatchAll(m_gridWin->GetChildren())) {
        qzEvtHandler* handler = child ? child->GetEventHandler() : nullptr;
        while (handler && !qzDynamicCast<qzGridCellEditorEvtHandler>(handler))
            handler = handler->GetNextHandler();
        if (handler)
            static_cast<qzGridCellEditorEvtHandler*>(handler)->GetEditor()->Destroy();
    }
}
