/*
 * Keeps shared lists of pens, brushes, fonts and bitmaps, so that equal requests for a pen, brush
 * or font get one object instead of many. Each FindOrCreate method turns its arguments into a
 * predicate, and the common template walks the list with it and appends a new tool when nothing
 * matches. A tool's visible flag doubles as the mark of ownership: the search considers, and the
 * tool list destructors delete, only tools that carry it. The global lists exist between
 * qzInitializeStockLists and qzDeleteStockLists.
 */
#include <qz/graphics/stock.h>

#include <qz/graphics/bitmap.h>

#include "graphics/font_description.h"

#include <utility>

namespace {

/// Null unless the list owns the node's tool.
template <typename Tool>
Tool* OwnedTool(const qzNode* node) {
    auto* tool = static_cast<Tool*>(node->GetData());
    return tool && tool->GetVisible() ? tool : nullptr;
}

void DeleteOwnedTools(const qzList& list) {
    for (const qzNode* node = list.GetFirst(); node; node = node->GetNext())
        delete OwnedTool<qzGDIObject>(node);
}

// The caller borrows the result, and equal requests share one pointer, so changing the tool
// through it changes it for the others too. `matches` has to accept what `arguments` build, or the
// next equal request would append another tool.
template <typename Tool, typename Predicate, typename... Arguments>
Tool* FindOrCreate(qzList& list, Predicate matches, const Arguments&... arguments) {
    for (const qzNode* node = list.GetFirst(); node; node = node->GetNext()) {
        Tool* tool = OwnedTool<Tool>(node);
        if (tool && tool->Ok() && matches(*tool))
            return tool;
    }
    auto* tool = new Tool(arguments...);
    // Without this mark the next search would skip the tool and the destructor would leave it
    // undeleted.
    tool->SetVisible(true);
    list.Append(tool);
    return tool;
}

} // namespace

QZ_DYNAMIC_CLASS(qzPenList, qzList)
QZ_DYNAMIC_CLASS(qzBrushList, qzList)
QZ_DYNAMIC_CLASS(qzFontList, qzList)
QZ_DYNAMIC_CLASS(qzBitmapList, qzList)
QZ_DYNAMIC_CLASS(qzResourceCache, qzList)

qzBrushList* qzTheBrushList = nullptr;
qzPenList* qzThePenList = nullptr;
qzFontList* qzTheFontList = nullptr;
qzBitmapList* qzTheBitmapList = nullptr;

void qzInitializeStockLists() {
    qzTheBrushList = new qzBrushList;
    qzThePenList = new qzPenList;
    qzTheFontList = new qzFontList;
    qzTheBitmapList = new qzBitmapList;
}

void qzDeleteStockLists() {
    // The global is cleared before the destructor runs, so code called from there sees null.
    delete std::exchange(qzTheBrushList, nullptr);
    delete std::exchange(qzThePenList, nullptr);
    delete std::exchange(qzTheFontList, nullptr);
    delete std::exchange(qzTheBitmapList, nullptr);
}

qzPen* qzPenList::FindOrCreatePen(const qzColour& colour, int width, int style) {
    const auto matches = [&](const qzPen& pen) {
        return pen.GetWidth() == width && pen.GetStyle() == style &&
               pen.GetColour().GetRGB() == colour.GetRGB();
    };
    return FindOrCreate<qzPen>(*this, matches, colour, width, style);
}

qzBrush* qzBrushList::FindOrCreateBrush(const qzColour& colour, int style) {
    const auto matches = [&](const qzBrush& brush) {
        return brush.GetStyle() == style && brush.GetColour().GetRGB() == colour.GetRGB();
    };
    return FindOrCreate<qzBrush>(*this, matches, colour, style);
}

qzFont* qzFontList::FindOrCreateFont(int pointSize, int family, int style, int weight,
                                     bool underlined, const qzString& face,
                                     qzFontEncoding encoding) {
    // A font does not report all its arguments as they were given: slant reads back as italic.
    const qzNativeFontInfo wanted =
        qz::DescribeFont(pointSize, family, style, weight, underlined, face, encoding);
    const int wantedSize = wanted.GetPointSize();
    // An empty face on either side matches, so a request without a face may get a font of any
    // face.
    const auto hasFace = [&](const qzString& name) {
        return face.IsEmpty() || name.IsEmpty() || name == wanted.GetFaceName();
    };
    const auto matches = [&](const qzFont& font) {
        return font.GetFamily() == family && font.GetStyle() == wanted.GetStyle() &&
               font.GetWeight() == wanted.GetWeight() && font.GetUnderlined() == underlined &&
               (encoding == qzFONTENCODING_DEFAULT || font.GetEncoding() == wanted.GetEncoding()) &&
               hasFace(font.GetFaceName()) && font.GetPointSize() == wantedSize;
    };
    return FindOrCreate<qzFont>(*this, matches, pointSize, family, style, weight, underlined, face,
                                encoding);
}

qzPenList::~qzPenList() {
    DeleteOwnedTools(*this);
}

// Appending sets no ownership mark: a pen that is not visible is neither found by FindOrCreatePen
// nor deleted with the list.
void qzPenList::AddPen(qzPen* pen) {
    Append(pen);
}

void qzPenList::RemovePen(qzPen* pen) {
    DeleteObject(pen);
}

qzBrushList::~qzBrushList() {
    DeleteOwnedTools(*this);
}

void qzBrushList::AddBrush(qzBrush* brush) {
    Append(brush);
}

void qzBrushList::RemoveBrush(qzBrush* brush) {
    DeleteObject(brush);
}

qzFontList::~qzFontList() {
    DeleteOwnedTools(*this);
}

void qzFontList::AddFont(qzFont* font) {
    Append(font);
}

void qzFontList::RemoveFont(qzFont* font) {
    DeleteObject(font);
}

qzBitmapList::~qzBitmapList() {
    DeleteOwnedTools(*this);
}

void qzBitmapList::AddBitmap(qzBitmap* bitmap) {
    Append(bitmap);
}

void qzBitmapList::RemoveBitmap(qzBitmap* bitmap) {
    DeleteObject(bitmap);
}

// No ownership mark is consulted here. Deletion of the contents is switched on before Clear(), so
// that it applies to the entries being cleared.
qzResourceCache::~qzResourceCache() {
    DeleteContents(true);
    Clear();
}
