/*
 * Creates and destroys the ready-made fonts, pens, brushes, colours and cursors that other code
 * reaches through global pointers. Constant tables pair the address of a pointer with the
 * arguments for its object; qzInitializeStockObjects walks them to fill the pointers, and
 * qzDeleteStockObjects walks the same tables to delete the objects. qzNORMAL_FONT has no row and
 * is handled by hand, since the sizes in the font table are relative to it. The pointers are null
 * before initialization and again after deletion.
 */
#include <qz/graphics/stock.h>

#include <qz/graphics/cursor.h>

#include "graphics/windowing_bridge.h"

#include <utility>

qzFont* qzNORMAL_FONT = nullptr;
qzFont* qzSMALL_FONT = nullptr;
qzFont* qzITALIC_FONT = nullptr;
qzFont* qzSWISS_FONT = nullptr;

qzPen* qzRED_PEN = nullptr;
qzPen* qzCYAN_PEN = nullptr;
qzPen* qzGREEN_PEN = nullptr;
qzPen* qzBLACK_PEN = nullptr;
qzPen* qzWHITE_PEN = nullptr;
qzPen* qzTRANSPARENT_PEN = nullptr;
qzPen* qzBLACK_DASHED_PEN = nullptr;
qzPen* qzGREY_PEN = nullptr;
qzPen* qzMEDIUM_GREY_PEN = nullptr;
qzPen* qzLIGHT_GREY_PEN = nullptr;

qzBrush* qzBLUE_BRUSH = nullptr;
qzBrush* qzGREEN_BRUSH = nullptr;
qzBrush* qzWHITE_BRUSH = nullptr;
qzBrush* qzBLACK_BRUSH = nullptr;
qzBrush* qzTRANSPARENT_BRUSH = nullptr;
qzBrush* qzCYAN_BRUSH = nullptr;
qzBrush* qzRED_BRUSH = nullptr;
qzBrush* qzGREY_BRUSH = nullptr;
qzBrush* qzMEDIUM_GREY_BRUSH = nullptr;
qzBrush* qzLIGHT_GREY_BRUSH = nullptr;

qzColour* qzBLACK = nullptr;
qzColour* qzWHITE = nullptr;
qzColour* qzRED = nullptr;
qzColour* qzBLUE = nullptr;
qzColour* qzGREEN = nullptr;
qzColour* qzCYAN = nullptr;
qzColour* qzLIGHT_GREY = nullptr;

qzCursor* qzSTANDARD_CURSOR = nullptr;
qzCursor* qzHOURGLASS_CURSOR = nullptr;
qzCursor* qzCROSS_CURSOR = nullptr;

namespace {

struct StockFont {
    qzFont** pointer;
    // Added to the point size of qzNORMAL_FONT: with a normal font of 9 points, -2 gives a small
    // font of 7.
    int extraPoints;
    qzFontFamily family;
    qzFontStyle style;
};

// One row shape serves pens, brushes and colours. The tables can be const because filling them
// writes the global that `pointer` refers to, not the row itself.
template <typename T>
struct StockTool {
    T** pointer;
    const char* colour;
    // A row that gives only a colour makes a solid pen or brush; for the colour table this field
    // is not read.
    int style = qzSOLID;
};

struct StockCursor {
    qzCursor** pointer;
    qzStockCursor id;
};

const StockFont kFonts[] = {
    {&qzSMALL_FONT, -2, qzSWISS, qzNORMAL},
    {&qzITALIC_FONT, 0, qzROMAN, qzITALIC},
    {&qzSWISS_FONT, 0, qzSWISS, qzNORMAL},
};

const StockTool<qzPen> kPens[] = {
    {&qzRED_PEN, "RED"},
    {&qzCYAN_PEN, "CYAN"},
    {&qzGREEN_PEN, "GREEN"},
    {&qzBLACK_PEN, "BLACK"},
    {&qzWHITE_PEN, "WHITE"},
    {&qzTRANSPARENT_PEN, "BLACK", qzTRANSPARENT},
    {&qzBLACK_DASHED_PEN, "BLACK", qzSHORT_DASH},
    {&qzGREY_PEN, "GREY"},
    {&qzMEDIUM_GREY_PEN, "MEDIUM GREY"},
    {&qzLIGHT_GREY_PEN, "LIGHT GREY"},
};

const StockTool<qzBrush> kBrushes[] = {
    {&qzBLUE_BRUSH, "BLUE"},
    {&qzGREEN_BRUSH, "GREEN"},
    {&qzWHITE_BRUSH, "WHITE"},
    {&qzBLACK_BRUSH, "BLACK"},
    {&qzTRANSPARENT_BRUSH, "BLACK", qzTRANSPARENT},
    {&qzCYAN_BRUSH, "CYAN"},
    {&qzRED_BRUSH, "RED"},
    {&qzGREY_BRUSH, "GREY"},
    {&qzMEDIUM_GREY_BRUSH, "MEDIUM GREY"},
    {&qzLIGHT_GREY_BRUSH, "LIGHT GREY"},
};

const StockTool<qzColour> kColours[] = {
    {&qzBLACK, "BLACK"},
    {&qzWHITE, "WHITE"},
    {&qzRED, "RED"},
    {&qzBLUE, "BLUE"},
    {&qzGREEN, "GREEN"},
    {&qzCYAN, "CYAN"},
    {&qzLIGHT_GREY, "LIGHT GREY"},
};

const StockCursor kCursors[] = {
    {&qzSTANDARD_CURSOR, qzCURSOR_ARROW},
    {&qzHOURGLASS_CURSOR, qzCURSOR_WAIT},
    {&qzCROSS_CURSOR, qzCURSOR_CROSS},
};

// Clearing each pointer along with its object means that a second pass finds only nulls, which
// delete ignores.
template <typename Table>
void DeleteAll(const Table& table) {
    for (const auto& row : table)
        delete std::exchange(*row.pointer, nullptr);
}

} // namespace

// Overwrites the pointers without deleting what they held, so a repeated call needs
// qzDeleteStockObjects in between.
void qzInitializeStockObjects() {
    // Has to exist before the loop over kFonts, whose sizes are measured from it.
    qzNORMAL_FONT = new qzFont(qz::GetDefaultGuiFont());
    static const int normalSize = qzNORMAL_FONT->GetPointSize();
    for (const StockFont& row : kFonts)
        *row.pointer = new qzFont(normalSize + row.extraPoints, row.family, row.style, qzNORMAL);
    for (const auto& row : kPens)
        *row.pointer = new qzPen(row.colour, 1, row.style);
    for (const auto& row : kBrushes)
        *row.pointer = new qzBrush(row.colour, row.style);
    for (const auto& row : kColours)
        *row.pointer = new qzColour(row.colour);
    for (const StockCursor& row : kCursors)
        *row.pointer = new qzCursor(row.id);
}

void qzDeleteStockObjects() {
    delete std::exchange(qzNORMAL_FONT, nullptr);
    DeleteAll(kFonts);
    DeleteAll(kPens);
    DeleteAll(kBrushes);
    DeleteAll(kColours);
    DeleteAll(kCursors);
}
