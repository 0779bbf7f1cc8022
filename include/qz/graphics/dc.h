/// \file
/// Device contexts: the surfaces on which everything is drawn.
#pragma once

#include <qz/core/geometry.h>
#include <qz/core/list.h>
#include <qz/graphics/bitmap.h>
#include <qz/graphics/palette.h>
#include <qz/graphics/region.h>
#include <qz/graphics/stock.h>

class qzDC;
class qzDCBase;
class qzIcon;
class qzWindow;

// Logical functions: how a pen's or a blit's source pixel S is combined with the destination D.
constexpr int qzCLEAR = 0;       ///< black
constexpr int qzXOR = 1;         ///< S ^ D
constexpr int qzINVERT = 2;      ///< ~D
constexpr int qzOR_REVERSE = 3;  ///< S | ~D
constexpr int qzAND_REVERSE = 4; ///< S & ~D
constexpr int qzCOPY = 5;        ///< S
constexpr int qzAND = 6;         ///< S & D
constexpr int qzAND_INVERT = 7;  ///< ~S & D
constexpr int qzNO_OP = 8;       ///< D
constexpr int qzNOR = 9;         ///< ~(S | D)
constexpr int qzEQUIV = 10;      ///< ~(S ^ D)
constexpr int qzSRC_INVERT = 11; ///< ~S
constexpr int qzOR_INVERT = 12;  ///< ~S | D
constexpr int qzNAND = 13;       ///< ~(S & D)
constexpr int qzOR = 14;         ///< S | D
constexpr int qzSET = 15;        ///< white

// Mapping modes: what one logical unit is.
constexpr int qzMM_TEXT = 1;     ///< a pixel
constexpr int qzMM_LOMETRIC = 2; ///< 0.1 mm
constexpr int qzMM_TWIPS = 6;    ///< 1/1440 inch
constexpr int qzMM_POINTS = 9;   ///< 1/72 inch
constexpr int qzMM_METRIC = 10;  ///< 1 mm

constexpr int qzFLOOD_SURFACE = 1; ///< fills as far as the colour reaches
constexpr int qzFLOOD_BORDER = 2;  ///< fills up to a border of the colour

/// The smallest box around a set of points. All 0 while there is none.
class qzBoundingBox {
public:
    void Add(qzCoord x, qzCoord y) {
        if (!m_isValid || x < m_min.x)
            m_min.x = x;
        if (!m_isValid || y < m_min.y)
            m_min.y = y;
        if (!m_isValid || x > m_max.x)
            m_max.x = x;
        if (!m_isValid || y > m_max.y)
            m_max.y = y;
        m_isValid = true;
    }

    qzPoint GetMin() const { return m_min; }
    qzPoint GetMax() const { return m_max; }

private:
    bool m_isValid = false;
    qzPoint m_min;
    qzPoint m_max;
};

/// Something that draws itself and knows how far it reaches.
class QZ_API qzDrawObject {
public:
    virtual ~qzDrawObject() = default;
    virtual void Draw(qzDCBase& dc) const = 0;

    void CalcBoundingBox(qzCoord x, qzCoord y) { m_bounds.Add(x, y); }
    void ResetBoundingBox() { m_bounds = {}; }
    qzCoord MinX() const { return m_bounds.GetMin().x; }
    qzCoord MinY() const { return m_bounds.GetMin().y; }
    qzCoord MaxX() const { return m_bounds.GetMax().x; }
    qzCoord MaxY() const { return m_bounds.GetMax().y; }

private:
    qzBoundingBox m_bounds;
};

/// The drawing state and the coordinate system, and the drawing that needs no device.
/// Coordinates are logical unless said otherwise. Outputs that are null are skipped.
class QZ_API qzDCBase : public qzObject {
    QZ_CLASS(qzDCBase)

public:
    qzDCBase();
    qzDCBase(const qzDCBase&) = delete;
    qzDCBase& operator=(const qzDCBase&) = delete;
    ~qzDCBase() override;

    virtual void BeginDrawing() {}
    virtual void EndDrawing() {}

    virtual void DrawObject(qzDrawObject* object);

    /// Aligns a bitmap and the lines of a text in `rect`, and underlines the character at
    /// `indexAccel` (which changes the pen). `rectBounding` receives the place of the text.
    virtual void DrawLabel(const qzString& text, const qzBitmap& bitmap, const qzRect& rect,
                           int alignment = qzALIGN_LEFT | qzALIGN_TOP, int indexAccel = -1,
                           qzRect* rectBounding = nullptr);
    void DrawLabel(const qzString& text, const qzRect& rect,
                   int alignment = qzALIGN_LEFT | qzALIGN_TOP, int indexAccel = -1) {
        DrawLabel(text, qzNullBitmap, rect, alignment, indexAccel);
    }

    /// Fills the window or the selected bitmap with the colour of the background brush.
    virtual void Clear() = 0;

    // Only printers have documents and pages.
    virtual bool StartDoc(const qzString& message);
    virtual void EndDoc() {}
    virtual void StartPage() {}
    virtual void EndPage() {}

    // A null tool puts back what the device had before.
    virtual void SetFont(const qzFont& font) = 0;
    virtual void SetPen(const qzPen& pen) = 0;
    virtual void SetBrush(const qzBrush& brush) = 0;
    virtual void SetBackground(const qzBrush& brush) = 0;
    /// With qzTRANSPARENT text has no background; qzSOLID gives it the text background colour.
    virtual void SetBackgroundMode(int mode) = 0;
    virtual void SetPalette(const qzPalette& palette) = 0;

    virtual void DestroyClippingRegion() = 0;

    virtual qzCoord GetCharHeight() const = 0;
    virtual qzCoord GetCharWidth() const = 0;
    /// `heightLine` is the height of the last line that is not empty.
    virtual void GetMultiLineTextExtent(const qzString& text, qzCoord* width, qzCoord* height,
                                        qzCoord* heightLine = nullptr,
                                        const qzFont* font = nullptr) const;

    virtual bool CanDrawBitmap() const = 0;
    virtual bool CanGetTextExtent() const = 0;
    virtual int GetDepth() const = 0;
    virtual qzSize GetPPI() const = 0;
    virtual bool Ok() const { return m_ok; }

    virtual void SetTextForeground(const qzColour& colour) { m_textForeground = colour; }
    virtual void SetTextBackground(const qzColour& colour) { m_textBackground = colour; }

    virtual void SetMapMode(int mode) = 0;
    virtual void GetUserScale(double* x, double* y) const;
    virtual void SetUserScale(double x, double y) = 0;
    virtual void GetLogicalScale(double* x, double* y) const;
    /// Reaches the device with the next change of the mapping, unless the mode replaces it then.
    virtual void SetLogicalScale(double x, double y);
    virtual void SetLogicalOrigin(qzCoord x, qzCoord y) = 0;
    virtual void SetDeviceOrigin(qzCoord x, qzCoord y) = 0;
    virtual void SetAxisOrientation(bool xLeftRight, bool yBottomUp) = 0;
    virtual void SetLogicalFunction(int function) = 0;

    virtual void SetOptimization(bool /*optimize*/) {}
    virtual bool GetOptimization() const { return false; }

    /// Adds a point to the box around everything drawn, bitmaps and blits excepted.
    virtual void CalcBoundingBox(qzCoord x, qzCoord y) { m_bounds.Add(x, y); }
    void ResetBoundingBox() { m_bounds = {}; }
    qzCoord MinX() const { return m_bounds.GetMin().x; }
    qzCoord MinY() const { return m_bounds.GetMin().y; }
    qzCoord MaxX() const { return m_bounds.GetMax().x; }
    qzCoord MaxY() const { return m_bounds.GetMax().y; }

    const qzPen& GetPen() const { return m_pen; }
    const qzBrush& GetBrush() const { return m_brush; }
    const qzBrush& GetBackground() const { return m_backgroundBrush; }
    const qzFont& GetFont() const { return m_font; }
    const qzPalette& GetPalette() const { return m_palette; }
    const qzColour& GetTextForeground() const { return m_textForeground; }
    const qzColour& GetTextBackground() const { return m_textBackground; }
    int GetBackgroundMode() const { return m_backgroundMode; }
    int GetLogicalFunction() const { return m_logicalFunction; }
    int GetMapMode() const { return m_mappingMode; }

    bool FloodFill(qzCoord x, qzCoord y, const qzColour& colour, int style = qzFLOOD_SURFACE) {
        return DoFloodFill(x, y, colour, style);
    }
    /// False, with the colour unchanged, for a point that cannot be read.
    bool GetPixel(qzCoord x, qzCoord y, qzColour* colour) const { return DoGetPixel(x, y, colour); }

    void DrawPoint(qzCoord x, qzCoord y) { DoDrawPoint(x, y); }
    void DrawPoint(const qzPoint& point) { DoDrawPoint(point.x, point.y); }
    /// The end point is not drawn.
    void DrawLine(qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2) { DoDrawLine(x1, y1, x2, y2); }
    void DrawLine(const qzPoint& from, const qzPoint& to) {
        DoDrawLine(from.x, from.y, to.x, to.y);
    }
    void CrossHair(qzCoord x, qzCoord y) { DoCrossHair(x, y); }

    /// Counter-clockwise around (xc, yc); a sector when the brush fills, a circle when the ends
    /// meet.
    void DrawArc(qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2, qzCoord xc, qzCoord yc) {
        DoDrawArc(x1, y1, x2, y2, xc, yc);
    }
    /// The angles are in degrees, counter-clockwise from three o'clock.
    void DrawEllipticArc(qzCoord x, qzCoord y, qzCoord width, qzCoord height, double start,
                         double end) {
        DoDrawEllipticArc(x, y, width, height, start, end);
    }
    /// A Windows context draws the system's own mark. The portable form, which a context of
    /// another kind inherits, draws with a pen of its own and leaves that pen selected.
    void DrawCheckMark(qzCoord x, qzCoord y, qzCoord width, qzCoord height) {
        DoDrawCheckMark(x, y, width, height);
    }
    void DrawCheckMark(const qzRect& r) { DoDrawCheckMark(r.x, r.y, r.width, r.height); }
    void DrawRectangle(qzCoord x, qzCoord y, qzCoord width, qzCoord height) {
        DoDrawRectangle(x, y, width, height);
    }
    void DrawRectangle(const qzRect& r) { DoDrawRectangle(r.x, r.y, r.width, r.height); }
    /// A negative radius is a proportion of the shorter side.
    void DrawRoundedRectangle(qzCoord x, qzCoord y, qzCoord width, qzCoord height, double radius) {
        DoDrawRoundedRectangle(x, y, width, height, radius);
    }
    void DrawRoundedRectangle(const qzRect& r, double radius) {
        DoDrawRoundedRectangle(r.x, r.y, r.width, r.height, radius);
    }
    void DrawEllipse(qzCoord x, qzCoord y, qzCoord width, qzCoord height) {
        DoDrawEllipse(x, y, width, height);
    }
    void DrawEllipse(const qzRect& r) { DoDrawEllipse(r.x, r.y, r.width, r.height); }

    // The data of a list's nodes are qzPoint pointers.
    void DrawLines(int count, const qzPoint points[], qzCoord xoffset = 0, qzCoord yoffset = 0) {
        DoDrawLines(count, points, xoffset, yoffset);
    }
    void DrawLines(const qzList* points, qzCoord xoffset = 0, qzCoord yoffset = 0);
    void DrawPolygon(int count, const qzPoint points[], qzCoord xoffset = 0, qzCoord yoffset = 0,
                     int fillStyle = qzODDEVEN_RULE) {
        DoDrawPolygon(count, points, xoffset, yoffset, fillStyle);
    }
    void DrawPolygon(const qzList* points, qzCoord xoffset = 0, qzCoord yoffset = 0,
                     int fillStyle = qzODDEVEN_RULE);
    /// A smooth curve from the first point to the last, drawn towards the points between.
    void DrawSpline(const qzList* points) { DoDrawSpline(points); }
    void DrawSpline(int count, const qzPoint points[]);
    void DrawSpline(qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2, qzCoord x3, qzCoord y3);

    void DrawIcon(const qzIcon& icon, qzCoord x, qzCoord y) { DoDrawIcon(icon, x, y); }
    /// A monochrome bitmap is drawn in the text colours.
    void DrawBitmap(const qzBitmap& bitmap, qzCoord x, qzCoord y, bool useMask = false) {
        DoDrawBitmap(bitmap, x, y, useMask);
    }
    /// A mask position of (-1, -1) stands for the source position.
    bool Blit(qzCoord xdest, qzCoord ydest, qzCoord width, qzCoord height, qzDC* source,
              qzCoord xsrc, qzCoord ysrc, int function = qzCOPY, bool useMask = false,
              qzCoord xsrcMask = -1, qzCoord ysrcMask = -1) {
        return DoBlit(xdest, ydest, width, height, source, xsrc, ysrc, function, useMask, xsrcMask,
                      ysrcMask);
    }

    /// One line, with its top left corner at (x, y).
    void DrawText(const qzString& text, qzCoord x, qzCoord y) { DoDrawText(text, x, y); }
    void DrawText(const qzString& text, const qzPoint& at) { DoDrawText(text, at.x, at.y); }
    /// Turned counter-clockwise about (x, y) by an angle in degrees.
    void DrawRotatedText(const qzString& text, qzCoord x, qzCoord y, double angle) {
        DoDrawRotatedText(text, x, y, angle);
    }
    /// Measures in `font`, or in the context's own when none is given.
    void GetTextExtent(const qzString& text, qzCoord* width, qzCoord* height,
                       qzCoord* descent = nullptr, qzCoord* externalLeading = nullptr,
                       const qzFont* font = nullptr) const {
        DoGetTextExtent(text, width, height, descent, externalLeading, font);
    }
    qzSize GetTextExtent(const qzString& text) const;

    /// In device units.
    void GetSize(int* width, int* height) const { DoGetSize(width, height); }
    qzSize GetSize() const;
    void GetSizeMM(int* width, int* height) const { DoGetSizeMM(width, height); }
    qzSize GetSizeMM() const;

    /// Narrows the clipping: the new area is intersected with the one set before.
    void SetClippingRegion(qzCoord x, qzCoord y, qzCoord width, qzCoord height) {
        DoSetClippingRegion(x, y, width, height);
    }
    void SetClippingRegion(const qzRect& r) { DoSetClippingRegion(r.x, r.y, r.width, r.height); }
    /// The region is in device units.
    void SetClippingRegion(const qzRegion& region) { DoSetClippingRegionAsRegion(region); }
    /// All 0 when no clipping is set.
    void GetClippingBox(qzCoord* x, qzCoord* y, qzCoord* width, qzCoord* height) const {
        DoGetClippingBox(x, y, width, height);
    }
    qzRect GetClippingBox() const;

    void GetLogicalOrigin(qzCoord* x, qzCoord* y) const { DoGetLogicalOrigin(x, y); }
    qzPoint GetLogicalOrigin() const;
    void GetDeviceOrigin(qzCoord* x, qzCoord* y) const { DoGetDeviceOrigin(x, y); }
    qzPoint GetDeviceOrigin() const;

    // The conversions truncate toward zero. The "Rel" ones convert lengths.
    qzCoord DeviceToLogicalX(qzCoord x) const;
    qzCoord DeviceToLogicalY(qzCoord y) const;
    qzCoord DeviceToLogicalXRel(qzCoord x) const;
    qzCoord DeviceToLogicalYRel(qzCoord y) const;
    qzCoord LogicalToDeviceX(qzCoord x) const;
    qzCoord LogicalToDeviceY(qzCoord y) const;
    qzCoord LogicalToDeviceXRel(qzCoord x) const;
    qzCoord LogicalToDeviceYRel(qzCoord y) const;

protected:
    virtual bool DoFloodFill(qzCoord x, qzCoord y, const qzColour& colour, int style) = 0;
    virtual bool DoGetPixel(qzCoord x, qzCoord y, qzColour* colour) const = 0;
    virtual void DoDrawPoint(qzCoord x, qzCoord y) = 0;
    virtual void DoDrawLine(qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2) = 0;
    virtual void DoDrawArc(qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2, qzCoord xc,
                           qzCoord yc) = 0;
    virtual void DoDrawCheckMark(qzCoord x, qzCoord y, qzCoord width, qzCoord height);
    virtual void DoDrawEllipticArc(qzCoord x, qzCoord y, qzCoord width, qzCoord height,
                                   double start, double end) = 0;
    virtual void DoDrawRectangle(qzCoord x, qzCoord y, qzCoord width, qzCoord height) = 0;
    virtual void DoDrawRoundedRectangle(qzCoord x, qzCoord y, qzCoord width, qzCoord height,
                                        double radius) = 0;
    virtual void DoDrawEllipse(qzCoord x, qzCoord y, qzCoord width, qzCoord height) = 0;
    virtual void DoCrossHair(qzCoord x, qzCoord y) = 0;
    virtual void DoDrawIcon(const qzIcon& icon, qzCoord x, qzCoord y) = 0;
    virtual void DoDrawBitmap(const qzBitmap& bitmap, qzCoord x, qzCoord y, bool useMask) = 0;
    virtual void DoDrawText(const qzString& text, qzCoord x, qzCoord y) = 0;
    virtual void DoDrawRotatedText(const qzString& text, qzCoord x, qzCoord y, double angle) = 0;
    virtual bool DoBlit(qzCoord xdest, qzCoord ydest, qzCoord width, qzCoord height, qzDC* source,
                        qzCoord xsrc, qzCoord ysrc, int function, bool useMask, qzCoord xsrcMask,
                        qzCoord ysrcMask) = 0;
    virtual void DoGetSize(int* width, int* height) const = 0;
    virtual void DoGetSizeMM(int* width, int* height) const = 0;
    virtual void DoDrawLines(int count, const qzPoint points[], qzCoord xoffset,
                             qzCoord yoffset) = 0;
    virtual void DoDrawPolygon(int count, const qzPoint points[], qzCoord xoffset, qzCoord yoffset,
                               int fillStyle) = 0;
    virtual void DoSetClippingRegionAsRegion(const qzRegion& region) = 0;
    virtual void DoSetClippingRegion(qzCoord x, qzCoord y, qzCoord width, qzCoord height) = 0;
    virtual void DoGetClippingRegion(qzCoord* x, qzCoord* y, qzCoord* width, qzCoord* height) const;
    virtual void DoGetClippingBox(qzCoord* x, qzCoord* y, qzCoord* width, qzCoord* height) const;
    virtual void DoGetLogicalOrigin(qzCoord* x, qzCoord* y) const;
    virtual void DoGetDeviceOrigin(qzCoord* x, qzCoord* y) const;
    virtual void DoGetTextExtent(const qzString& text, qzCoord* width, qzCoord* height,
                                 qzCoord* descent, qzCoord* externalLeading,
                                 const qzFont* font) const = 0;
    virtual void DoDrawSpline(const qzList* points);

    bool m_isColour;
    bool m_ok = true;
    bool m_clipping = false;
    bool m_isInteractive = false;

    qzPoint m_logicalOrigin;
    qzPoint m_deviceOrigin;
    qzRealPoint m_logicalScale{1, 1};
    qzRealPoint m_userScale{1, 1};
    qzRealPoint m_systemScale{1, 1};
    qzPoint m_sign{1, 1};

    qzBoundingBox m_bounds;
    qzRect m_clipBox;

    int m_logicalFunction = qzCOPY;
    int m_backgroundMode = qzTRANSPARENT;
    int m_mappingMode = qzMM_TEXT;

    qzPen m_pen;
    qzBrush m_brush;
    qzBrush m_backgroundBrush;
    qzColour m_textForeground;
    qzColour m_textBackground;
    qzFont m_font;
    qzPalette m_palette;
    bool m_hasCustomPalette = false;
};

/// A scratch bitmap or memory context that masked blits use again and again. It owns the handle.
class QZ_API qzDCCacheEntry : public qzObject {
public:
    qzDCCacheEntry(QZHBITMAP bitmap, int width, int height, int depth)
        : m_bitmap(bitmap), m_size(width, height), m_depth(depth) {}
    qzDCCacheEntry(QZHDC dc, int depth) : m_dc(dc), m_depth(depth) {}
    qzDCCacheEntry(const qzDCCacheEntry&) = delete;
    qzDCCacheEntry& operator=(const qzDCCacheEntry&) = delete;
    ~qzDCCacheEntry() override;

    QZHBITMAP GetHBITMAP() const { return m_bitmap; }
    QZHDC GetHDC() const { return m_dc; }
    qzSize GetSize() const { return m_size; }
    int GetDepth() const { return m_depth; }

private:
    friend class qzDC;

    QZHBITMAP m_bitmap = nullptr;
    QZHDC m_dc = nullptr;
    qzSize m_size;
    int m_depth;
};

/// Draws on a Windows device context, and leaves its tools as it found them. The derived classes
/// say where that context comes from.
class QZ_API qzDC : public qzDCBase {
    QZ_CLASS(qzDC)

public:
    qzDC() = default;
    ~qzDC() override;

    void Clear() override;

    void SetFont(const qzFont& font) override;
    void SetPen(const qzPen& pen) override;
    void SetBrush(const qzBrush& brush) override;
    void SetBackground(const qzBrush& brush) override;
    void SetBackgroundMode(int mode) override { m_backgroundMode = mode; }
    void SetPalette(const qzPalette& palette) override;

    void DestroyClippingRegion() override;
    /// As DrawText, with what is drawn kept inside `clip` as a clipping region there would keep it,
    /// but quicker, and the clipping region is left as it is.
    void DrawClippedText(const qzString& text, qzCoord x, qzCoord y, const qzRect& clip);

    qzCoord GetCharHeight() const override;
    qzCoord GetCharWidth() const override;
    bool CanDrawBitmap() const override { return true; }
    bool CanGetTextExtent() const override;
    int GetDepth() const override;
    qzSize GetPPI() const override;

    void SetMapMode(int mode) override;
    void SetUserScale(double x, double y) override;
    void SetLogicalOrigin(qzCoord x, qzCoord y) override;
    void SetDeviceOrigin(qzCoord x, qzCoord y) override;
    void SetAxisOrientation(bool xLeftRight, bool yBottomUp) override;
    void SetLogicalFunction(int function) override;

    /// A further scale, for frameworks that must leave the user scale to their users.
    virtual void SetSystemScale(double x, double y);
    /// Gives `dc` this context's logical function.
    virtual void SetRop(QZHDC dc);
    /// Selects back whatever this context replaced, and lets go of its tools and its bitmap.
    virtual void SelectOldObjects(QZHDC dc);

    QZHDC GetHDC() const { return m_hDC; }
    /// The destructor deletes a context that it owns and releases any other.
    void SetHDC(QZHDC dc, bool ownsDC = false) {
        m_hDC = dc;
        m_ownsDC = ownsDC;
    }

    /// The window that is drawn on, or null.
    qzWindow* GetWindow() const { return m_canvas; }
    void SetWindow(qzWindow* window) { m_canvas = window; }
    const qzBitmap& GetSelectedBitmap() const { return m_selectedBitmap; }

    /// On a display of at most 256 colours, selects the palette of the nearest window that has one.
    void InitializePalette();

    /// A bitmap of at least that size and of the depth of `dc`. The cache owns its entries.
    static qzDCCacheEntry* FindBitmapInCache(QZHDC dc, int width, int height);
    /// A memory context of the depth of `dc`, other than `notThis`.
    static qzDCCacheEntry* FindDCInCache(const qzDCCacheEntry* notThis, QZHDC dc);
    static void AddToBitmapCache(qzDCCacheEntry* entry);
    static void AddToDCCache(qzDCCacheEntry* entry);
    /// The application calls this when it is idle.
    static void ClearCache();

protected:
    bool DoFloodFill(qzCoord x, qzCoord y, const qzColour& colour, int style) override;
    bool DoGetPixel(qzCoord x, qzCoord y, qzColour* colour) const override;
    void DoDrawPoint(qzCoord x, qzCoord y) override;
    void DoDrawLine(qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2) override;
    void DoDrawArc(qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2, qzCoord xc, qzCoord yc) override;
    void DoDrawCheckMark(qzCoord x, qzCoord y, qzCoord width, qzCoord height) override;
    void DoDrawEllipticArc(qzCoord x, qzCoord y, qzCoord width, qzCoord height, double start,
                           double end) override;
    void DoDrawRectangle(qzCoord x, qzCoord y, qzCoord width, qzCoord height) override;
    void DoDrawRoundedRectangle(qzCoord x, qzCoord y, qzCoord width, qzCoord height,
                                double radius) override;
    void DoDrawEllipse(qzCoord x, qzCoord y, qzCoord width, qzCoord height) override;
    void DoCrossHair(qzCoord x, qzCoord y) override;
    void DoDrawIcon(const qzIcon& icon, qzCoord x, qzCoord y) override;
    void DoDrawBitmap(const qzBitmap& bitmap, qzCoord x, qzCoord y, bool useMask) override;
    void DoDrawText(const qzString& text, qzCoord x, qzCoord y) override;
    void DoDrawRotatedText(const qzString& text, qzCoord x, qzCoord y, double angle) override;
    bool DoBlit(qzCoord xdest, qzCoord ydest, qzCoord width, qzCoord height, qzDC* source,
                qzCoord xsrc, qzCoord ysrc, int function, bool useMask, qzCoord xsrcMask,
                qzCoord ysrcMask) override;
    void DoGetSize(int* width, int* height) const override;
    void DoGetSizeMM(int* width, int* height) const override;
    void DoDrawLines(int count, const qzPoint points[], qzCoord xoffset, qzCoord yoffset) override;
    void DoDrawPolygon(int count, const qzPoint points[], qzCoord xoffset, qzCoord yoffset,
                       int fillStyle) override;
    void DoSetClippingRegionAsRegion(const qzRegion& region) override;
    void DoSetClippingRegion(qzCoord x, qzCoord y, qzCoord width, qzCoord height) override;
    void DoGetTextExtent(const qzString& text, qzCoord* width, qzCoord* height, qzCoord* descent,
                         qzCoord* externalLeading, const qzFont* font) const override;

    /// Writes the text in the text colours, without touching the bounding box.
    void DrawAnyText(const qzString& text, qzCoord x, qzCoord y, const qzRect* clip = nullptr);
    void SetClippingHrgn(QZHRGN region);
    void UpdateClipBox();
    void DoSelectPalette(bool realize = false);

    qzWindow* m_canvas = nullptr;
    qzBitmap m_selectedBitmap;
    bool m_ownsDC = false;
    QZHDC m_hDC = nullptr;

    // What the native context held before; null while nothing has been replaced.
    QZHANDLE m_oldBitmap = nullptr;
    QZHANDLE m_oldPen = nullptr;
    QZHANDLE m_oldBrush = nullptr;
    QZHANDLE m_oldFont = nullptr;
    QZHPALETTE m_oldPalette = nullptr;

private:
    void ApplyMapping();
};

/// Draws on a Windows context that belongs to someone else. Its destructor gives that context back
/// as it found it (tools, mapping, clipping, modes and colours), and neither releases nor deletes
/// it.
class QZ_API qzDCTemp : public qzDC {
public:
    explicit qzDCTemp(QZHDC dc);
    ~qzDCTemp() override;

private:
    /// What SaveDC gave for the context as it was lent, or 0.
    int m_savedState = 0;
};
