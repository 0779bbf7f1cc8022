/// \file
/// The spreadsheet control.
#pragma once

#include <qz/grid/cell_attr.h>
#include <qz/grid/cell_coords.h>
#include <qz/grid/cell_editor.h>
#include <qz/grid/cell_renderer.h>
#include <qz/grid/grid_events.h>
#include <qz/grid/grid_table.h>
#include <qz/grid/grid_windows.h>
#include <qz/windowing/scrolled_window.h>

class qzGridSelection;
class qzGridTypeRegistry;
class qzPen;

namespace qz {
class GridAxis;
class GridDirection;
struct GridBlock;
} // namespace qz

/// Shows and edits a table. Construct it, then call CreateGrid() or SetTable(); until then it shows
/// nothing. Coordinates are those of the whole cell area, whatever is scrolled into view.
///
/// Attributes, renderers and editors that a getter returns carry a reference, which the caller must
/// release; a setter takes over the caller's reference.
class QZ_API qzGrid : public qzScrolledWindow {
    QZ_CLASS(qzGrid)
    QZ_HAS_EVENT_TABLE

public:
    enum qzGridSelectionModes { qzGridSelectionCells, qzGridSelectionRows, qzGridSelectionColumns };

    /// What dragging the mouse does now.
    enum CursorMode {
        qzGRID_CURSOR_SELECT_CELL,
        qzGRID_CURSOR_RESIZE_ROW,
        qzGRID_CURSOR_RESIZE_COL,
        qzGRID_CURSOR_SELECT_ROW,
        qzGRID_CURSOR_SELECT_COL
    };

    /// For the class record: such a grid never gets a native window.
    qzGrid();
    explicit qzGrid(qzWindow* parent, qzWindowID id = qzID_ANY,
                    const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                    long style = 0, const qzString& name = qzPanelNameStr);
    ~qzGrid() override;

    // The table

    /// Binds a new qzGridStringTable, which the grid owns. These two fail, changing nothing, once a
    /// table is bound: a grid shows one table for its life, so to show another, destroy the grid
    /// and make a new one.
    bool CreateGrid(int numRows, int numCols, qzGridSelectionModes mode = qzGridSelectionCells);
    /// Shows `table`, which must not be null, and becomes its view. With `takeOwnership` the grid
    /// deletes the table when it is destroyed; otherwise the table stays the caller's, must live as
    /// long as the grid draws it, and has no view once the grid is gone. The grid takes the table's
    /// numbers of rows and columns, and every line starts at the default size. What was set before
    /// is kept: label and default sizes, colours, fonts, the default attribute and the data types.
    /// The selection starts empty, in `mode`. Inside a batch, layout and painting wait for
    /// EndBatch(), so a grid set up in one is laid out once.
    bool SetTable(qzGridTableBase* table, bool takeOwnership = false,
                  qzGridSelectionModes mode = qzGridSelectionCells);
    qzGridTableBase* GetTable() const { return m_table; }
    int GetNumberRows() const;
    int GetNumberCols() const;

    qzString GetCellValue(int row, int col) const;
    /// Sends no event.
    void SetCellValue(int row, int col, const qzString& value);
    void ClearGrid();

    /// These ask the table, which may refuse. `updateLabels` has no effect.
    bool InsertRows(int pos = 0, int numRows = 1, bool updateLabels = true);
    bool AppendRows(int numRows = 1, bool updateLabels = true);
    bool DeleteRows(int pos = 0, int numRows = 1, bool updateLabels = true);
    bool InsertCols(int pos = 0, int numCols = 1, bool updateLabels = true);
    bool AppendCols(int numCols = 1, bool updateLabels = true);
    bool DeleteCols(int pos = 0, int numCols = 1, bool updateLabels = true);

    /// False for an unknown id.
    bool ProcessTableMessage(const qzGridTableMessage& message);
    /// Follows a change of the table's shape. An insertion or deletion discards a pending edit; an
    /// edit stays open while lines are appended.
    bool Redimension(const qzGridTableMessage& message);
    bool GetModelValues();
    bool SetModelValues();

    /// Holds back layout and painting until the matching EndBatch(). Batches nest.
    void BeginBatch() { ++m_batchCount; }
    void EndBatch();
    int GetBatchCount() const { return m_batchCount; }
    /// Lays out and repaints everything, unless a batch is open.
    void ForceRefresh();

    // The child windows

    qzGridWindow* GetGridWindow() const { return m_gridWin; }
    qzGridRowLabelWindow* GetRowLabelWindow() const { return m_rowLabelWin; }
    qzGridColLabelWindow* GetColLabelWindow() const { return m_colLabelWin; }
    qzGridCornerLabelWindow* GetCornerLabelWindow() const { return m_cornerLabelWin; }

    // Geometry. Bottom and right edges lie just outside their line.

    int GetRowHeight(int row) const;
    int GetRowTop(int row) const;
    int GetRowBottom(int row) const;
    int GetColWidth(int col) const;
    int GetColLeft(int col) const;
    int GetColRight(int col) const;

    /// -1 outside the cells.
    int YToRow(int y) const;
    int XToCol(int x) const;
    void XYToCell(int x, int y, qzGridCellCoords& coords) const;
    /// The line whose far edge can be grabbed at this coordinate, or -1.
    int YToEdgeOfRow(int y) const;
    int XToEdgeOfCol(int x) const;

    /// With all of its span, without its grid lines; qzGridNoCellRect outside the grid.
    qzRect CellToRect(int row, int col) const;
    qzRect CellToRect(const qzGridCellCoords& cell) const;
    /// The part of the cell window that shows the block and the spans reaching out of it. Empty if
    /// there is none; qzGridNoCellRect if `bottomRight` is outside the grid.
    qzRect BlockToDeviceRect(const qzGridCellCoords& topLeft,
                             const qzGridCellCoords& bottomRight) const;
    bool IsVisible(int row, int col, bool wholeCellVisible = true) const;
    bool IsVisible(const qzGridCellCoords& cell, bool wholeCellVisible = true) const;
    void MakeCellVisible(int row, int col);
    void MakeCellVisible(const qzGridCellCoords& cell);

    // Sizes. Outside a batch, a setter that changes the layout adjusts the scroll bars, but does
    // not repaint: call ForceRefresh(). Inside a batch, nothing is laid out or painted until
    // EndBatch().

    int GetDefaultRowSize() const;
    int GetDefaultColSize() const;
    /// No less than the minimal acceptable size. Without `resizeExisting`, the existing lines keep
    /// their sizes once any of them has been sized, and then nothing is laid out again.
    void SetDefaultRowSize(int height, bool resizeExisting = false);
    void SetDefaultColSize(int width, bool resizeExisting = false);
    /// 0 outside the grid.
    int GetRowSize(int row) const;
    int GetColSize(int col) const;
    /// 0 hides the line.
    void SetRowSize(int row, int height);
    void SetColSize(int col, int width);
    /// Gives every line the default size as its own.
    void InitRowHeights();
    void InitColWidths();

    /// How small the user can drag a line.
    int GetRowMinimalHeight(int row) const;
    int GetColMinimalWidth(int col) const;
    void SetRowMinimalHeight(int row, int height);
    void SetColMinimalWidth(int col, int width);
    /// The minimal size of the lines that have none of their own, in all grids.
    static int GetRowMinimalAcceptableHeight();
    static int GetColMinimalAcceptableWidth();
    static void SetRowMinimalAcceptableHeight(int height);
    static void SetColMinimalAcceptableWidth(int width);

    /// The room to scroll to beyond the last column and row.
    void SetMargins(int extraWidth, int extraHeight);
    qzSize GetMargins() const { return qzSize(m_extraWidth, m_extraHeight); }

    /// Fits one line to its cells and its label.
    void AutoSizeColOrRow(int index, bool setAsMin, bool column);
    /// Fit every line unless `calcOnly`; return the total size with the labels.
    int SetOrCalcColumnSizes(bool calcOnly, bool setAsMin = true);
    int SetOrCalcRowSizes(bool calcOnly, bool setAsMin = true);
    /// Fits every line to its contents, and the grid to the lines.
    void AutoSize();
    void Fit() override;

    /// Brings the scroll bars and the child windows into line with the geometry.
    void CalcDimensions();
    /// Leaves a scroll bar alone when it has these values already, which Windows would redraw.
    void SetScrollbar(int orientation, int position, int thumbSize, int range,
                      bool refresh = true) override;
    void CalcWindowSizes();

    /// Makes the cell cover its neighbours, as far as the grid reaches. Spans in the way are
    /// dissolved; sizes below 1 are ignored.
    void SetCellSize(int row, int col, int numRows, int numCols);
    /// For a covered cell, the offset to the cell that covers it: zero or negative.
    void GetCellSize(int row, int col, int* numRows, int* numCols) const;

    // The cursor

    int GetCursorRow() const { return m_currentCellCoords.GetRow(); }
    int GetCursorCol() const { return m_currentCellCoords.GetCol(); }
    qzGridCellCoords GetCurrentCell() const { return m_currentCellCoords; }
    /// Ends an edit and moves the cursor, without scrolling, if qzEVT_GRID_SELECT_CELL allows.
    void SetCurrentCell(const qzGridCellCoords& cell);

    /// With `expandSelection` the cursor stays and the rubber band grows. False if there is nowhere
    /// to go.
    bool MoveCursorUp(bool expandSelection);
    bool MoveCursorDown(bool expandSelection);
    bool MoveCursorLeft(bool expandSelection);
    bool MoveCursorRight(bool expandSelection);
    /// To the end of the run of filled cells, or else to the start of the next.
    bool MoveCursorUpBlock(bool expandSelection);
    bool MoveCursorDownBlock(bool expandSelection);
    bool MoveCursorLeftBlock(bool expandSelection);
    bool MoveCursorRightBlock(bool expandSelection);
    bool MovePageUp();
    bool MovePageDown();

    // The selection

    void SetSelectionMode(qzGridSelectionModes mode);
    qzGridSelectionModes GetSelectionMode() const;
    void SelectRow(int row, bool addToSelected = false);
    void SelectCol(int col, bool addToSelected = false);
    void SelectBlock(int topRow, int leftCol, int bottomRow, int rightCol,
                     bool addToSelected = false);
    void SelectAll();
    void DeselectRow(int row);
    void DeselectCol(int col);
    void DeselectCell(int row, int col);
    void ClearSelection();
    /// These two include the rubber band, the block that the user is still stretching.
    bool IsSelection() const;
    bool IsInSelection(int row, int col) const;
    /// Sets the rubber band.
    void HighlightBlock(int topRow, int leftCol, int bottomRow, int rightCol);

    /// Each list holds only what was selected in that form: a block's cells are not listed singly.
    qzGridCellCoordsArray GetSelectedCells() const;
    qzGridCellCoordsArray GetSelectionBlockTopLeft() const;
    qzGridCellCoordsArray GetSelectionBlockBottomRight() const;
    qzArrayInt GetSelectedRows() const;
    qzArrayInt GetSelectedCols() const;

    const qzColour& GetSelectionBackground() const { return m_selectionBackground; }
    const qzColour& GetSelectionForeground() const { return m_selectionForeground; }
    void SetSelectionBackground(const qzColour& colour) { m_selectionBackground = colour; }
    void SetSelectionForeground(const qzColour& colour) { m_selectionForeground = colour; }

    // Editing

    bool IsEditable() const { return m_editable; }
    void EnableEditing(bool edit);
    /// Starts an edit of the cursor cell, which must be in view; or ends it and stores the value.
    void EnableCellEditControl(bool enable = true);
    bool IsCurrentCellReadOnly() const;
    bool CanEnableCellControl() const;
    /// Whether an edit is under way, even if its control is hidden for the moment.
    bool IsCellEditControlEnabled() const;
    bool IsCellEditControlShown() const;
    /// These three neither start nor end the edit. Showing loads the cell's value afresh.
    void ShowCellEditControl();
    void HideCellEditControl();
    void SaveEditControlValue();

    // Attributes. The setters do not repaint.

    /// Never null: a cell without an attribute has the default one.
    qzGridCellAttr* GetCellAttr(int row, int col) const;
    /// The cell's own attribute, unmerged; null without a table.
    qzGridCellAttr* GetOrCreateCellAttr(int row, int col) const;
    bool CanHaveAttributes() const;
    void SetAttr(int row, int col, qzGridCellAttr* attr);
    void SetRowAttr(int row, qzGridCellAttr* attr);
    void SetColAttr(int col, qzGridCellAttr* attr);
    /// Call this after changing attributes behind the grid's back.
    void ClearAttrCache() const;

    void SetCellBackgroundColour(int row, int col, const qzColour& colour);
    void SetCellTextColour(int row, int col, const qzColour& colour);
    void SetCellFont(int row, int col, const qzFont& font);
    void SetCellAlignment(int row, int col, int horizontal, int vertical);
    void SetCellOverflow(int row, int col, bool allow);
    void SetCellRenderer(int row, int col, qzGridCellRenderer* renderer);
    void SetCellEditor(int row, int col, qzGridCellEditor* editor);
    void SetReadOnly(int row, int col, bool isReadOnly = true);

    qzColour GetCellBackgroundColour(int row, int col) const;
    qzColour GetCellTextColour(int row, int col) const;
    qzFont GetCellFont(int row, int col) const;
    void GetCellAlignment(int row, int col, int* horizontal, int* vertical) const;
    bool GetCellOverflow(int row, int col) const;
    qzGridCellRenderer* GetCellRenderer(int row, int col) const;
    qzGridCellEditor* GetCellEditor(int row, int col) const;
    bool IsReadOnly(int row, int col) const;

    void SetDefaultCellBackgroundColour(const qzColour& colour);
    void SetDefaultCellTextColour(const qzColour& colour);
    void SetDefaultCellFont(const qzFont& font);
    void SetDefaultCellAlignment(int horizontal, int vertical);
    void SetDefaultCellOverflow(bool allow);
    /// These two serve only the cells whose data type has none. To change those of plain cells,
    /// register qzGRID_TYPE_STRING.
    void SetDefaultRenderer(qzGridCellRenderer* renderer);
    void SetDefaultEditor(qzGridCellEditor* editor);

    qzColour GetDefaultCellBackgroundColour() const;
    qzColour GetDefaultCellTextColour() const;
    qzFont GetDefaultCellFont() const;
    void GetDefaultCellAlignment(int* horizontal, int* vertical) const;
    bool GetDefaultCellOverflow() const;
    qzGridCellRenderer* GetDefaultRenderer() const;
    qzGridCellEditor* GetDefaultEditor() const;

    // Data types

    void RegisterDataType(const qzString& typeName, qzGridCellRenderer* renderer,
                          qzGridCellEditor* editor);
    /// Null for an unknown type.
    qzGridCellRenderer* GetDefaultRendererForType(const qzString& typeName) const;
    qzGridCellEditor* GetDefaultEditorForType(const qzString& typeName) const;
    qzGridCellRenderer* GetDefaultRendererForCell(int row, int col) const;
    qzGridCellEditor* GetDefaultEditorForCell(int row, int col) const;

    /// These give the column the type's renderer. The bool format also gives it the type's editor,
    /// unless the column has an editor of its own, so that a click ticks the box; the others leave
    /// the editor alone.
    void SetColFormatBool(int col);
    void SetColFormatNumber(int col);
    void SetColFormatFloat(int col, int width = -1, int precision = -1);
    void SetColFormatCustom(int col, const qzString& typeName);

    // Labels

    qzString GetRowLabelValue(int row) const;
    qzString GetColLabelValue(int col) const;
    void SetRowLabelValue(int row, const qzString& label);
    void SetColLabelValue(int col, const qzString& label);
    int GetRowLabelSize() const { return m_rowLabelWidth; }
    int GetColLabelSize() const { return m_colLabelHeight; }
    /// 0 hides the labels. Outside a batch, the windows are placed and repainted at once.
    void SetRowLabelSize(int width);
    void SetColLabelSize(int height);
    void GetRowLabelAlignment(int* horizontal, int* vertical) const;
    void GetColLabelAlignment(int* horizontal, int* vertical) const;
    /// These also understand qzLEFT, qzCENTRE and their kin. An unknown value is ignored.
    void SetRowLabelAlignment(int horizontal, int vertical);
    void SetColLabelAlignment(int horizontal, int vertical);
    const qzColour& GetLabelBackgroundColour() const { return m_labelBackgroundColour; }
    const qzColour& GetLabelTextColour() const { return m_labelTextColour; }
    const qzFont& GetLabelFont() const { return m_labelFont; }
    void SetLabelBackgroundColour(const qzColour& colour);
    void SetLabelTextColour(const qzColour& colour);
    void SetLabelFont(const qzFont& font);

    // Grid lines and the cursor's frame

    bool AreGridLinesEnabled() const { return m_gridLinesEnabled; }
    void EnableGridLines(bool enable = true);
    const qzColour& GetGridLineColour() const { return m_gridLineColour; }
    void SetGridLineColour(const qzColour& colour);
    const qzColour& GetCellHighlightColour() const { return m_cellHighlightColour; }
    void SetCellHighlightColour(const qzColour& colour);
    int GetCellHighlightPenWidth() const { return m_cellHighlightPenWidth; }
    void SetCellHighlightPenWidth(int width);
    /// For read-only cells.
    int GetCellHighlightROPenWidth() const { return m_cellHighlightROPenWidth; }
    void SetCellHighlightROPenWidth(int width);
    /// There is none: always qzNullPen.
    const qzPen& GetDividerPen() const;

    // Drawing

    /// Does nothing inside a batch.
    void Refresh(bool eraseBackground = true, const qzRect* rect = nullptr) override;

    /// What a region of a child window shows. Hidden lines are left out.
    qzArrayInt CalcRowLabelsExposed(const qzRegion& region) const;
    qzArrayInt CalcColLabelsExposed(const qzRegion& region) const;
    qzGridCellCoordsArray CalcCellsExposed(const qzRegion& region) const;

    /// Also draws the cells that span or spill into these.
    void DrawGridCellArea(qzDC& dc, const qzGridCellCoordsArray& cells);
    void DrawCell(qzDC& dc, const qzGridCellCoords& cell);
    void DrawCellBorder(qzDC& dc, const qzGridCellCoords& cell);
    /// Fills the window beyond the last row and column.
    void DrawGridSpace(qzDC& dc);
    /// Draws all that are in view, whatever the region.
    void DrawAllGridLines(qzDC& dc, const qzRegion& region);
    void DrawHighlight(qzDC& dc, const qzGridCellCoordsArray& cells);
    /// Draws the frame around the cursor cell, whose attribute is `attr`.
    virtual void DrawCellHighlight(qzDC& dc, const qzGridCellAttr* attr);
    void DrawRowLabels(qzDC& dc, const qzArrayInt& rows);
    void DrawRowLabel(qzDC& dc, int row);
    void DrawColLabels(qzDC& dc, const qzArrayInt& cols);
    void DrawColLabel(qzDC& dc, int col);

    /// Aligns the lines as one block, and leaves `dc` without a clipping region.
    static void DrawTextRectangle(qzDC& dc, const qzString& value, const qzRect& rect,
                                  int horizAlign = qzALIGN_LEFT, int vertAlign = qzALIGN_TOP);
    static void DrawTextRectangle(qzDC& dc, const qzArrayString& lines, const qzRect& rect,
                                  int horizAlign = qzALIGN_LEFT, int vertAlign = qzALIGN_TOP);
    /// Appends to `lines`.
    static void StringToLines(const qzString& value, qzArrayString& lines);
    static void GetTextBoxSize(qzDC& dc, const qzArrayString& lines, long* width, long* height);

    // Mouse and keyboard

    bool CanDragRowSize() const { return m_canDragRowSize; }
    bool CanDragColSize() const { return m_canDragColSize; }
    /// Whether edges can be dragged between the cells too, not only between the labels.
    bool CanDragGridSize() const { return m_canDragGridSize; }
    void EnableDragRowSize(bool enable = true) { m_canDragRowSize = enable; }
    void EnableDragColSize(bool enable = true) { m_canDragColSize = enable; }
    void EnableDragGridSize(bool enable = true) { m_canDragGridSize = enable; }

    void ProcessGridCellMouseEvent(qzMouseEvent& event);
    void ProcessRowLabelMouseEvent(qzMouseEvent& event);
    void ProcessColLabelMouseEvent(qzMouseEvent& event);
    void ProcessCornerLabelMouseEvent(qzMouseEvent& event);

    void OnPaint(qzPaintEvent& event);
    void OnSize(qzSizeEvent& event);
    /// The grid's parent is offered each key first.
    void OnKeyDown(qzKeyEvent& event);
    void OnKeyUp(qzKeyEvent& event);
    void OnEraseBackground(qzEraseEvent& event);

protected:
    // The results of SendEvent().
    static constexpr int kEventVetoed = -1;
    static constexpr int kEventIgnored = 0;
    static constexpr int kEventHandled = 1;

    /// An event whose handler destroys the grid counts as vetoed.
    int SendEvent(qzEventType type, int row, int col, const qzMouseEvent& mouse);
    int SendEvent(qzEventType type, int row, int col);
    qzPoint GetMousePositionInGrid(const qzMouseEvent& mouse) const;

    qzSize DoGetBestSize() const override;

    /// A null window is the cell window. The mouse is captured only in the two resizing modes.
    void ChangeCursorMode(CursorMode mode, qzWindow* window = nullptr, bool captureMouse = true);
    void DoEndDragResizeRow();
    void DoEndDragResizeCol();

    void CacheAttr(int row, int col, qzGridCellAttr* attr) const;
    bool LookupAttr(int row, int col, qzGridCellAttr** attr) const;

private:
    friend class qzGridSelection;

    using Axis = qz::GridAxis;
    using Block = qz::GridBlock;

    // grid.cpp
    void Create();
    void CreateChildWindows();
    void Init();
    void BindTable(qzGridTableBase* table, int numRows, int numCols, qzGridSelectionModes mode);
    bool IsCell(const qzGridCellCoords& cell) const;
    Block GetAllCells() const;
    Axis& GetCrossAxis(const Axis& axis) const;
    qzWindow* GetLabelWindow(const Axis& axis) const;
    int GetLabelSize(const Axis& axis) const;

    // grid_events.cpp
    int Dispatch(qzNotifyEvent& event);

    // grid_geometry.cpp
    Block GetSpan(const qzGridCellCoords& cell) const;
    qzRect BlockToRect(const Block& block) const;
    qzRect GetViewRect() const;
    Block GetVisibleBlock() const;
    qzRect ToDevice(const qzRect& rect) const;
    Block IncludeSpans(const Block& block) const;
    qzSize GetContentSize() const;
    qzSize CountScrollbarUnits() const;
    void UpdateScrollbars();
    struct ScrollbarValues {
        int position;
        int thumbSize;
        int range;
        bool operator==(const ScrollbarValues& other) const {
            return position == other.position && thumbSize == other.thumbSize &&
                   range == other.range;
        }
    };
    ScrollbarValues GetScrollbarValues(int orientation) const;
    struct ChildPlaces {
        qzRect corner;
        qzRect colLabels;
        qzRect rowLabels;
        qzRect cells;
    };
    ChildPlaces GetChildPlaces() const;
    void CalcDimensionsDrawingScrollbarsOnce();
    void ShowScrollbarsTogether();

    // grid_sizing.cpp
    void SetDefaultLineSize(Axis& axis, int size, bool resizeExisting);
    void SetLineSize(Axis& axis, int line, int size);
    void SetLabelSize(int& size, int newSize, bool& toShow);
    int MeasureLine(const Axis& axis, int line);
    void AutoSizeLine(Axis& axis, int line, bool setAsMin);
    int SetOrCalcSizes(Axis& axis, bool calcOnly, bool setAsMin);
    int GetTotalSize(const Axis& axis) const;

    // grid_model.cpp
    bool PrepareTableChange();
    void AppendLines(Axis& axis, int count);
    void ShiftLines(Axis& axis, int pos, int delta);
    void FinishRedimension(const Axis& axis, bool grown);

    // grid_keyboard.cpp
    bool MoveCursor(const Axis& axis, int step, bool expandSelection);
    bool MoveCursorBlock(const Axis& axis, int step, bool expandSelection);
    bool MovePage(int step);
    void GoToCell(const qzGridCellCoords& cell, bool clearSelection);
    void StretchRubberBand(const qzGridCellCoords& corner);
    bool HandleKey(qzKeyEvent& event);
    bool MoveOrEndEdit(const Axis& axis, int step, bool expandSelection);
    bool StartEditWithKey(qzKeyEvent& event);

    // grid_selecting.cpp
    bool HasRubberBand() const;
    void DropRubberBand();
    void CommitRubberBand(const qzGridKeyState& keys);
    bool PrepareToSelect(bool addToSelected);
    void DeselectLine(const Axis& axis, int line);

    // grid_mouse.cpp
    void ProcessLabelMouseEvent(const Axis& axis, const qzMouseEvent& event);
    void OnLabelDrag(const Axis& axis, int position, const qzMouseEvent& event);
    void OnLabelPress(const Axis& axis, int position, const qzMouseEvent& event);
    void SelectLabelsUpTo(const Axis& axis, int line, const qzMouseEvent& event);
    void OnLabelRelease(const Axis& axis, const qzMouseEvent& event);
    void OnLabelHover(const Axis& axis, int position);
    int SendLabelEvent(qzEventType type, const Axis& axis, int position, const qzMouseEvent& event);
    void OnCellDrag(const qzGridCellCoords& cell, const qzMouseEvent& event);
    void DragRubberBand(const qzGridCellCoords& cell, const qzMouseEvent& event);
    void OnCellPress(const qzGridCellCoords& cell, const qzMouseEvent& event);
    void ClickCell(const qzGridCellCoords& cell, const qzMouseEvent& event);
    void OnOtherCellClick(qzEventType type, const qzGridCellCoords& cell,
                          const qzMouseEvent& event);
    void OnCellRelease(const qzMouseEvent& event);
    void OnCellHover(const qzPoint& point);
    bool IsOnEdge(const qzMouseEvent& event) const;
    bool CanDragSize(const Axis& axis) const;
    Axis* GetResizedAxis() const;
    void ReleaseCapturedWindow();
    void InvertGuideLine(const Axis& axis, int position);
    void MoveGuideLine(const Axis& axis, int position);
    void EndDragResize(Axis& axis);
    void FinishResize(const Axis& axis, const qzMouseEvent& event);

    // grid_editing.cpp
    void BeginEditing();
    void EndEditing();
    void AbandonEdit();
    void StoreEdit(qzGridCellEditor& editor);
    bool IsCursorInViewForEditing() const;
    bool CreateEditorControl(qzGridCellEditor& editor);
    qzRect GetEditorRect(const qzGridCellAttr& attr) const;
    void DestroyEditorControls();

    // grid_painting.cpp
    void RefreshBlock(const Block& block);
    void RefreshRowsOf(const qzGridCellCoords& cell);
    void RefreshLabels(const Axis& axis);
    void RefreshLabels(const Axis& axis, int firstLine, int lastLine);
    void RefreshCellsFrom(const Axis& axis, int line);
    void DrawCursorNow();
    bool IsCursorPaintedWhole() const;
    void DrawGridLinesNow();
    qzArrayInt CalcLinesExposed(const Axis& axis, const qzRegion& region) const;
    qzGridCellCoords FindSpillingCell(int row, int col) const;
    qzRegion GetGridLineRegion() const;
    void DrawLabel(qzDC& dc, const Axis& axis, int line);

    // grid_attributes.cpp
    template <typename Change>
    void ChangeCellAttr(int row, int col, Change change);

    qzGridWindow* m_gridWin = nullptr;
    qzGridRowLabelWindow* m_rowLabelWin = nullptr;
    qzGridColLabelWindow* m_colLabelWin = nullptr;
    qzGridCornerLabelWindow* m_cornerLabelWin = nullptr;

    qzGridTableBase* m_table = nullptr;
    bool m_ownTable = false;

    qzGridCellCoords m_currentCellCoords;
    /// The corners of the rubber band.
    qzGridCellCoords m_selectingTopLeft;
    qzGridCellCoords m_selectingBottomRight;
    /// The corner that Shift and the arrow keys move, or from which a Ctrl-drag starts.
    qzGridCellCoords m_selectingKeyboard;
    /// Exists from when a table is bound.
    std::unique_ptr<qzGridSelection> m_selection;
    qzColour m_selectionBackground;
    qzColour m_selectionForeground;

    std::unique_ptr<Axis> m_rows;
    std::unique_ptr<Axis> m_cols;
    int m_rowLabelWidth = 82;
    int m_colLabelHeight = 32;
    int m_extraWidth = 0;
    int m_extraHeight = 0;
    bool m_inCalcDimensions = false;
    /// A label size has gone to or come back from 0 since its windows were last shown or hidden.
    bool m_rowLabelsToShow = false;
    bool m_colLabelsToShow = false;
    int m_batchCount = 0;

    qzColour m_labelBackgroundColour;
    qzColour m_labelTextColour;
    qzFont m_labelFont;
    int m_rowLabelHorizAlign = qzALIGN_LEFT;
    int m_rowLabelVertAlign = qzALIGN_CENTRE;
    int m_colLabelHorizAlign = qzALIGN_CENTRE;
    int m_colLabelVertAlign = qzALIGN_TOP;

    qzColour m_gridLineColour{128, 128, 255};
    bool m_gridLinesEnabled = true;
    qzColour m_cellHighlightColour = m_gridLineColour;
    int m_cellHighlightPenWidth = 2;
    int m_cellHighlightROPenWidth = 1;

    mutable int m_attrCacheRow = -1;
    mutable int m_attrCacheCol = -1;
    mutable qzGridCellAttr* m_attrCache = nullptr;
    qzGridCellAttr* m_defaultCellAttr = nullptr;
    std::unique_ptr<qzGridTypeRegistry> m_typeRegistry;

    bool m_inOnKeyDown = false;
    qzWindow* m_winCapture = nullptr;
    CursorMode m_cursorMode = qzGRID_CURSOR_SELECT_CELL;
    bool m_canDragRowSize = true;
    bool m_canDragColSize = true;
    bool m_canDragGridSize = true;
    /// Where the guide line of a resizing drag is showing, or -1.
    int m_dragLastPos = -1;
    int m_dragRowOrCol = -1;
    /// The label that a selecting drag over the labels last reached, so that the lines which the
    /// mouse jumps over between two moves are selected too.
    int m_labelDragLine = -1;
    bool m_isDragging = false;
    qzPoint m_startDragPos = qzDefaultPosition;
    /// A further click on the cursor cell starts an edit.
    bool m_waitForSlowClick = false;
    qzCursor m_rowResizeCursor{qzCURSOR_SIZENS};
    qzCursor m_colResizeCursor{qzCURSOR_SIZEWE};

    bool m_editable = true;
    bool m_cellEditCtrlEnabled = false;
    bool m_announcingEditEnd = false;
    /// Held until the edit ends, whatever happens to the cell's attribute or type meanwhile.
    qzGridCellEditor* m_activeEditor = nullptr;
    /// The cell whose change is being announced. It follows the lines that a handler inserts or
    /// deletes, so that a veto restores the right one.
    qzGridCellCoords m_changedCell;
};
