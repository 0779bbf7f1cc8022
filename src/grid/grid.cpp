/*
 * Builds the grid from its parts and ties it to a table. Both constructors go through Create,
 * which makes the default attribute, the type registry and four child windows, then lets Init
 * choose colours, the label font and default sizes. CreateGrid and SetTable meet in BindTable,
 * which fills the two axes from the table's counts. The axes answer for the number of rows and
 * columns from then on, and the last helpers let code treat both directions alike.
 */
#include <qz/grid/grid.h>

#include <qz/grid/grid_selection.h>
#include <qz/grid/type_registry.h>
#include <qz/windowing/system_settings.h>

#include "grid/grid_axis.h"

#include <initializer_list>
#include <utility>

// Indexes start at 0, so -1 can stand for no cell.
const qzGridCellCoords qzGridNoCellCoords(-1, -1);
const qzRect qzGridNoCellRect(-1, -1, -1, -1);

QZ_DYNAMIC_CLASS(qzGrid, qzScrolledWindow)

QZ_EVENT_TABLE(qzGrid, qzScrolledWindow, qzOn(qzEVT_PAINT, &qzGrid::OnPaint),
               qzOn(qzEVT_SIZE, &qzGrid::OnSize), qzOn(qzEVT_KEY_DOWN, &qzGrid::OnKeyDown),
               qzOn(qzEVT_KEY_UP, &qzGrid::OnKeyUp),
               qzOn(qzEVT_ERASE_BACKGROUND, &qzGrid::OnEraseBackground))

namespace {

constexpr int kDefaultColWidth = 80;
constexpr int kRowPadding = 4;

qzGridCellAttr* MakeDefaultAttr(const qzFont& font) {
    auto* attr = new qzGridCellAttr;
    // The attribute is its own default, the end of the line for look-ups, so it must itself hold
    // each property that other attributes may leave unset.
    attr->SetDefAttr(attr);
    attr->SetKind(qzGridCellAttr::qzAttrKindDefault);
    attr->SetFont(font);
    attr->SetAlignment(qzALIGN_LEFT, qzALIGN_TOP);
    attr->SetTextColour(qzSystemSettings::GetColour(qzSYS_COLOUR_WINDOW_TEXT));
    attr->SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_WINDOW));
    attr->SetRenderer(new qzGridCellStringRenderer);
    attr->SetEditor(new qzGridCellTextEditor);
    return attr;
}

} // namespace

qzGrid::qzGrid() {
    Create();
}

// qzWANTS_CHARS is added to the caller's style so that Tab and Enter reach the grid instead of
// moving the focus in a dialog.
qzGrid::qzGrid(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size, long style,
               const qzString& name)
    : qzScrolledWindow(parent, id, pos, size, style | qzWANTS_CHARS, name) {
    Create();
}

qzGrid::~qzGrid() {
    // Create made the cell window the scroll target; this is undone first, so that the base class
    // does not deal with a child window while it is torn down.
    SetTargetWindow(this);
    // The controls go before the attributes are released, since those hold the editors that the
    // controls belong to.
    DestroyEditorControls();
    ClearAttrCache();
    m_defaultCellAttr->Release();

    // A borrowed table may be gone already; it learns of our end by watching its view.
    qzGridTableBase* table = std::exchange(m_table, nullptr);
    if (m_ownTable)
        delete table;
}

void qzGrid::Create() {
    m_defaultCellAttr = MakeDefaultAttr(GetFont());
    m_typeRegistry = std::make_unique<qzGridTypeRegistry>();
    CreateChildWindows();
    // The grid is one control for the user: what the program sets on it holds over its cells and
    // labels too, but for the colours, which the labels and cells have of their own.
    for (qzWindow* part : std::initializer_list<qzWindow*>{m_cornerLabelWin, m_rowLabelWin,
                                                           m_colLabelWin, m_gridWin})
        MSWAddPartWindow(part, false);
    SetTargetWindow(m_gridWin);
    Init();
}

void qzGrid::CreateChildWindows() {
    // After the default constructor there is no native window to put children in, so they are made
    // as bare objects and only added to the grid.
    if (!GetHWND()) {
        AddChild(m_cornerLabelWin = new qzGridCornerLabelWindow);
        AddChild(m_rowLabelWin = new qzGridRowLabelWindow);
        AddChild(m_colLabelWin = new qzGridColLabelWindow);
        AddChild(m_gridWin = new qzGridWindow);
        return;
    }

    // Made in their places, which saves Windows moving each of them once more.
    const ChildPlaces at = GetChildPlaces();
    m_cornerLabelWin =
        new qzGridCornerLabelWindow(this, qzID_ANY, at.corner.GetPosition(), at.corner.GetSize());
    m_rowLabelWin = new qzGridRowLabelWindow(this, qzID_ANY, at.rowLabels.GetPosition(),
                                             at.rowLabels.GetSize());
    m_colLabelWin = new qzGridColLabelWindow(this, qzID_ANY, at.colLabels.GetPosition(),
                                             at.colLabels.GetSize());
    // Made last, because it is handed both label windows.
    m_gridWin = new qzGridWindow(this, m_rowLabelWin, m_colLabelWin, qzID_ANY,
                                 at.cells.GetPosition(), at.cells.GetSize());
}

// Needs the child windows: the label colour is read from one and the character height from
// another.
void qzGrid::Init() {
    m_labelBackgroundColour = m_rowLabelWin->GetBackgroundColour();
    m_labelTextColour = qzColour("BLACK");
    m_labelFont = GetFont();
    m_labelFont.SetWeight(qzBOLD);
    m_selectionBackground = qzSystemSettings::GetColour(qzSYS_COLOUR_HIGHLIGHT);
    m_selectionForeground = qzSystemSettings::GetColour(qzSYS_COLOUR_HIGHLIGHT_TEXT);
    // A character height of 16 gives rows of 20 by default.
    m_rows = std::make_unique<Axis>(qz::kGridRows, m_gridWin->GetCharHeight() + kRowPadding);
    m_cols = std::make_unique<Axis>(qz::kGridCols, kDefaultColWidth);
    CalcWindowSizes();
}

bool qzGrid::CreateGrid(int numRows, int numCols, qzGridSelectionModes mode) {
    if (m_table)
        return false;
    m_ownTable = true;
    BindTable(new qzGridStringTable(numRows, numCols), numRows, numCols, mode);
    return true;
}

// Refuses a null table, or any table while one is bound. Ownership passes only on success, so
// after false the caller still has to look after the table.
bool qzGrid::SetTable(qzGridTableBase* table, bool takeOwnership, qzGridSelectionModes mode) {
    if (m_table || !table)
        return false;
    m_ownTable = takeOwnership;
    BindTable(table, table->GetNumberRows(), table->GetNumberCols(), mode);
    return true;
}

void qzGrid::BindTable(qzGridTableBase* table, int numRows, int numCols,
                       qzGridSelectionModes mode) {
    // Laid out and painted as a batch would be, once, and not at all inside one.
    BeginBatch();
    // A negative count from the table is taken as zero.
    m_rows->Shift(0, std::max(numRows, 0));
    m_cols->Shift(0, std::max(numCols, 0));
    m_table = table;
    m_selection = std::make_unique<qzGridSelection>(this, mode);
    // The table learns of its view last, when the axes, m_table and the selection are ready for
    // whatever it may ask in return.
    m_table->SetView(this);
    EndBatch();
}

int qzGrid::GetNumberRows() const {
    return m_rows->GetCount();
}

int qzGrid::GetNumberCols() const {
    return m_cols->GetCount();
}

// Both corners belong to the block: 3 rows and 2 columns reach from (0, 0) to (2, 1). Without rows
// the last row is -1, ahead of the first, so the block is empty.
qz::GridBlock qzGrid::GetAllCells() const {
    return {0, 0, GetNumberRows() - 1, GetNumberCols() - 1};
}

bool qzGrid::IsCell(const qzGridCellCoords& cell) const {
    return GetAllCells().Contains(cell);
}

qz::GridAxis& qzGrid::GetCrossAxis(const Axis& axis) const {
    return axis.IsRows() ? *m_cols : *m_rows;
}

qzWindow* qzGrid::GetLabelWindow(const Axis& axis) const {
    // The two label windows differ in class, so one side is cast to give the conditional a common
    // type.
    return axis.IsRows() ? static_cast<qzWindow*>(m_rowLabelWin) : m_colLabelWin;
}

// Measured across the axis: labels of rows take up width, labels of columns take up height.
int qzGrid::GetLabelSize(const Axis& axis) const {
    return axis.IsRows() ? m_rowLabelWidth : m_colLabelHeight;
}
