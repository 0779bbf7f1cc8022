/// \file
/// Ready-made drawing tools, and lists that make a tool once and hand it out again.
/// Every pointer here is null before the application has started and after it has ended.
#pragma once

#include <qz/core/list.h>
#include <qz/graphics/brush.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/font.h>
#include <qz/graphics/pen.h>

class qzBitmap;
class qzCursor;

// A stock list owns the members whose visible flag is set, which are those that it made itself,
// and only those are found again. Removing a member never deletes it.

class QZ_API qzPenList : public qzList {
    QZ_CLASS(qzPenList)

public:
    ~qzPenList() override;

    qzPen* FindOrCreatePen(const qzColour& colour, int width = 1, int style = qzSOLID);
    void AddPen(qzPen* pen);
    void RemovePen(qzPen* pen);
};

class QZ_API qzBrushList : public qzList {
    QZ_CLASS(qzBrushList)

public:
    ~qzBrushList() override;

    qzBrush* FindOrCreateBrush(const qzColour& colour, int style = qzSOLID);
    void AddBrush(qzBrush* brush);
    void RemoveBrush(qzBrush* brush);
};

class QZ_API qzFontList : public qzList {
    QZ_CLASS(qzFontList)

public:
    ~qzFontList() override;

    /// An empty face matches every face, and qzFONTENCODING_DEFAULT every encoding.
    qzFont* FindOrCreateFont(int pointSize, int family, int style, int weight,
                             bool underlined = false, const qzString& face = qzString(),
                             qzFontEncoding encoding = qzFONTENCODING_DEFAULT);
    void AddFont(qzFont* font);
    void RemoveFont(qzFont* font);
};

class QZ_API qzBitmapList : public qzList {
    QZ_CLASS(qzBitmapList)

public:
    ~qzBitmapList() override;

    void AddBitmap(qzBitmap* bitmap);
    void RemoveBitmap(qzBitmap* bitmap);
};

/// A list that deletes all its members when it is destroyed.
class QZ_API qzResourceCache : public qzList {
    QZ_CLASS(qzResourceCache)

public:
    using qzList::qzList;
    ~qzResourceCache() override;
};

extern QZ_API qzBrushList* qzTheBrushList;
extern QZ_API qzPenList* qzThePenList;
extern QZ_API qzFontList* qzTheFontList;
extern QZ_API qzBitmapList* qzTheBitmapList;

extern QZ_API qzFont* qzNORMAL_FONT;
extern QZ_API qzFont* qzSMALL_FONT;
extern QZ_API qzFont* qzITALIC_FONT;
extern QZ_API qzFont* qzSWISS_FONT;

extern QZ_API qzPen* qzRED_PEN;
extern QZ_API qzPen* qzCYAN_PEN;
extern QZ_API qzPen* qzGREEN_PEN;
extern QZ_API qzPen* qzBLACK_PEN;
extern QZ_API qzPen* qzWHITE_PEN;
extern QZ_API qzPen* qzTRANSPARENT_PEN;
extern QZ_API qzPen* qzBLACK_DASHED_PEN;
extern QZ_API qzPen* qzGREY_PEN;
extern QZ_API qzPen* qzMEDIUM_GREY_PEN;
extern QZ_API qzPen* qzLIGHT_GREY_PEN;

extern QZ_API qzBrush* qzBLUE_BRUSH;
extern QZ_API qzBrush* qzGREEN_BRUSH;
extern QZ_API qzBrush* qzWHITE_BRUSH;
extern QZ_API qzBrush* qzBLACK_BRUSH;
extern QZ_API qzBrush* qzTRANSPARENT_BRUSH;
extern QZ_API qzBrush* qzCYAN_BRUSH;
extern QZ_API qzBrush* qzRED_BRUSH;
extern QZ_API qzBrush* qzGREY_BRUSH;
extern QZ_API qzBrush* qzMEDIUM_GREY_BRUSH;
extern QZ_API qzBrush* qzLIGHT_GREY_BRUSH;

extern QZ_API qzColour* qzBLACK;
extern QZ_API qzColour* qzWHITE;
extern QZ_API qzColour* qzRED;
extern QZ_API qzColour* qzBLUE;
extern QZ_API qzColour* qzGREEN;
extern QZ_API qzColour* qzCYAN;
extern QZ_API qzColour* qzLIGHT_GREY;

extern QZ_API qzCursor* qzSTANDARD_CURSOR;
extern QZ_API qzCursor* qzHOURGLASS_CURSOR;
extern QZ_API qzCursor* qzCROSS_CURSOR;

// The application calls these. The stock objects need the colour database.
QZ_API void qzInitializeStockLists();
QZ_API void qzInitializeStockObjects();
QZ_API void qzDeleteStockObjects();
QZ_API void qzDeleteStockLists();
