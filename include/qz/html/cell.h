/// \file
/// A parsed page is a tree of cells: rectangles that are placed relative to their container.
#pragma once

#include <qz/core/geometry.h>
#include <qz/graphics/colour.h>

#include <memory>
#include <vector>

class qzDC;
class qzFont;
class qzHtmlCell;
class qzHtmlContainerCell;
class qzHtmlTag;
class qzMouseEvent;
class qzWindow;

constexpr int qzHTML_ALIGN_LEFT = 0;
constexpr int qzHTML_ALIGN_CENTER = 1; ///< serves both directions
constexpr int qzHTML_ALIGN_RIGHT = 2;
constexpr int qzHTML_ALIGN_TOP = 4;
constexpr int qzHTML_ALIGN_BOTTOM = 8;
constexpr int qzHTML_ALIGN_JUSTIFY = 16;

constexpr int qzHTML_INDENT_LEFT = 0x10;
constexpr int qzHTML_INDENT_RIGHT = 0x20;
constexpr int qzHTML_INDENT_TOP = 0x40;
constexpr int qzHTML_INDENT_BOTTOM = 0x80;
constexpr int qzHTML_INDENT_HORIZONTAL = qzHTML_INDENT_LEFT | qzHTML_INDENT_RIGHT;
constexpr int qzHTML_INDENT_VERTICAL = qzHTML_INDENT_TOP | qzHTML_INDENT_BOTTOM;
constexpr int qzHTML_INDENT_ALL = qzHTML_INDENT_HORIZONTAL | qzHTML_INDENT_VERTICAL;

constexpr int qzHTML_UNITS_PIXELS = 1;
constexpr int qzHTML_UNITS_PERCENT = 2;

// The conditions of qzHtmlCell::Find(). The parameter of both is the name, as a qzString.
constexpr int qzHTML_COND_ISANCHOR = 1;
constexpr int qzHTML_COND_ISIMAGEMAP = 2;

/// The pixels in one scroll unit of an HTML window.
constexpr int qzHTML_SCROLL_STEP = 16;

/// Where a link leads.
class QZ_API qzHtmlLinkInfo : public qzObject {
public:
    qzHtmlLinkInfo() = default;
    explicit qzHtmlLinkInfo(const qzString& href, const qzString& target = qzString())
        : m_href(href), m_target(target) {}

    const qzString& GetHref() const { return m_href; }
    const qzString& GetTarget() const { return m_target; }

    /// Both are null except while a click is delivered. Showing another page deletes the cell.
    const qzMouseEvent* GetEvent() const { return m_event; }
    const qzHtmlCell* GetHtmlCell() const { return m_cell; }
    void SetEvent(const qzMouseEvent* event) { m_event = event; }
    void SetHtmlCell(const qzHtmlCell* cell) { m_cell = cell; }

private:
    qzString m_href;
    qzString m_target;
    const qzMouseEvent* m_event = nullptr;
    const qzHtmlCell* m_cell = nullptr;
};

/// A proposed end of a printed page, which cells may move up.
struct qzHtmlPageBreak {
    /// Relative to the parent of the cell that is asked.
    int position = 0;
    /// `pageCount` + 1 rising document positions, the first being 0 and the last the start of the
    /// page being counted; null unless pages are being counted.
    const int* knownBreaks = nullptr;
    int pageCount = 0;
};

/// The font and colours that a stretch of cells leaves behind; null where it changes nothing.
struct qzHtmlDrawingState {
    const qzFont* font = nullptr;
    const qzColour* foreground = nullptr;
    const qzColour* background = nullptr;
};

/// A rectangle of a page. Points given to a cell are relative to its own top left corner.
class QZ_API qzHtmlCell : public qzObject {
public:
    qzHtmlCell();
    qzHtmlCell(const qzHtmlCell&) = delete;
    qzHtmlCell& operator=(const qzHtmlCell&) = delete;
    ~qzHtmlCell() override;

    qzHtmlCell* GetNext() const { return m_next; }
    void SetNext(qzHtmlCell* next);
    qzHtmlContainerCell* GetParent() const { return m_parent; }
    void SetParent(qzHtmlContainerCell* parent) { m_parent = parent; }

    int GetPosX() const { return m_posX; }
    int GetPosY() const { return m_posY; }
    /// The position in the page: the sum over the cell and all its containers.
    qzPoint GetPagePosition() const;
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    /// The part of the height that lies below the baseline.
    int GetDescent() const { return m_descent; }

    const qzString& GetId() const;
    void SetId(const qzString& id);
    /// Keeps a copy. A link without an address is no link.
    void SetLink(const qzHtmlLinkInfo& link);
    void SetCanLiveOnPagebreak(bool can) { m_canLiveOnPagebreak = can; }

    /// The link stays with the cell.
    virtual qzHtmlLinkInfo* GetLink(int x = 0, int y = 0) const;
    virtual void SetPos(int x, int y);
    /// Takes its size for an available width and moves to (0, 0), for the parent to place it.
    virtual void Layout(int width);

    /// (x, y) is the parent's corner; the lines `viewTop` to `viewBottom`, inclusive, are visible.
    virtual void Draw(qzDC& dc, int x, int y, int viewTop, int viewBottom);
    /// Takes the place of Draw() out of sight, for cells that act on the context or on a window.
    virtual void DrawInvisible(qzDC& dc, int x, int y);

    /// The first cell that meets a qzHTML_COND_ condition, or null.
    virtual const qzHtmlCell* Find(int condition, const void* param) const;
    /// Tells `window`, an HTML window, of the link at the point, if there is one.
    virtual void OnMouseClick(qzWindow* window, int x, int y, const qzMouseEvent& event);
    /// Moves a break that would cut the cell to its top. True if the break was moved.
    virtual bool AdjustPagebreak(qzHtmlPageBreak* pagebreak) const;
    /// Either output may be null.
    virtual void GetHorizontalConstraints(int* left, int* right) const;
    virtual bool IsTerminalCell() const { return true; }
    /// The terminal cell at the point, or null.
    virtual const qzHtmlCell* FindCellByPos(int x, int y) const;

    /// Lets long pages be drawn and paginated without a visit to every cell. A cell returns true
    /// if, away from its own rectangle, it does nothing but set what it has noted in `state`.
    /// The default is false, as it is for classes derived from the library's cells.
    virtual bool CanBePassedOver(qzHtmlDrawingState& state) const;

protected:
    qzHtmlCell* m_next = nullptr;
    qzHtmlContainerCell* m_parent = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_descent = 0;
    int m_posX = 0;
    int m_posY = 0;
    bool m_canLiveOnPagebreak = true;

private:
    /// What few cells have. A page has a cell for every word, so the others must not pay for it:
    /// it is kept beside the cells, and found by their address.
    struct Extras;
    struct ExtrasTable;

    static ExtrasTable& Table();
    Extras& GetExtras();
    const Extras* FindExtras() const;

    bool m_hasExtras = false;
};

/// Owns cells and sets them in lines, like the words of a paragraph.
class QZ_API qzHtmlContainerCell : public qzHtmlCell {
public:
    /// Inserts itself into `parent`, if there is one.
    explicit qzHtmlContainerCell(qzHtmlContainerCell* parent = nullptr);
    ~qzHtmlContainerCell() override;

    /// Takes over the cell, and any that follow it, as the last children.
    void InsertCell(qzHtmlCell* cell);
    qzHtmlCell* GetFirstCell() const { return m_firstCell; }
    /// How many containers enclosed this one when it was made.
    int GetDepth() const { return m_depth; }

    void SetAlignHor(int align);
    int GetAlignHor() const { return m_alignHor; }
    void SetAlignVer(int align);
    int GetAlignVer() const { return m_alignVer; }
    /// Follows the tag's ALIGN parameter, if it has one.
    void SetAlign(const qzHtmlTag& tag);

    /// `sides` is a set of qzHTML_INDENT_ bits. Percentages are of the container's width.
    void SetIndent(int value, int sides, int units = qzHTML_UNITS_PIXELS);
    /// Negative for a percentage.
    int GetIndent(int side) const;
    int GetIndentUnits(int side) const;

    /// A negative value means that much less than the available width.
    void SetWidthFloat(int value, int units);
    /// Follows the tag's WIDTH parameter, if it has one that can be read.
    void SetWidthFloat(const qzHtmlTag& tag, double pixelScale = 1.0);
    /// `align` places content that is less high.
    void SetMinHeight(int height, int align = qzHTML_ALIGN_TOP);

    void SetBackgroundColour(const qzColour& colour);
    /// Invalid when there is none.
    qzColour GetBackgroundColour() const;
    void SetBorder(const qzColour& topLeft, const qzColour& bottomRight);

    qzHtmlLinkInfo* GetLink(int x = 0, int y = 0) const override;
    /// Does no work when neither the width nor the container has changed since the last time.
    void Layout(int width) override;
    void Draw(qzDC& dc, int x, int y, int viewTop, int viewBottom) override;
    void DrawInvisible(qzDC& dc, int x, int y) override;
    const qzHtmlCell* Find(int condition, const void* param) const override;
    void OnMouseClick(qzWindow* window, int x, int y, const qzMouseEvent& event) override;
    bool AdjustPagebreak(qzHtmlPageBreak* pagebreak) const override;
    void GetHorizontalConstraints(int* left, int* right) const override;
    bool IsTerminalCell() const override { return false; }
    const qzHtmlCell* FindCellByPos(int x, int y) const override;
    bool CanBePassedOver(qzHtmlDrawingState& state) const override;

protected:
    /// The width that SetWidthFloat() asks for out of `available`.
    int GetRequestedWidth(int available) const;
    bool CanChildrenBePassedOver(qzHtmlDrawingState& state) const;

private:
    friend class qzHtmlCell;

    /// A few dozen neighbouring children, summed up.
    struct Run {
        qzHtmlCell* first;
        qzHtmlCell* end;
        int top;
        int bottom;
        bool canBePassedOver;
        qzHtmlDrawingState state;
    };
    /// The runs of the children, of which most containers have one at most.
    class Runs {
    public:
        Runs(const Run& only, std::size_t count) : m_only(only), m_count(count) {}
        explicit Runs(const std::vector<Run>& runs) : m_many(runs.data()), m_count(runs.size()) {}
        const Run* begin() const { return m_many ? m_many : &m_only; }
        const Run* end() const { return begin() + m_count; }

    private:
        Run m_only = {};
        const Run* m_many = nullptr;
        std::size_t m_count;
    };
    /// A colour in three bytes. Whether there is one is kept beside.
    struct PackedColour {
        unsigned char red = 0;
        unsigned char green = 0;
        unsigned char blue = 0;

        PackedColour() = default;
        PackedColour(const qzColour& colour)
            : red(colour.Red()), green(colour.Green()), blue(colour.Blue()) {}
        operator qzColour() const { return qzColour(red, green, blue); }
    };
    struct Line;
    enum class MinHeightShift : unsigned char { kNone, kHalf, kWhole };

    static constexpr int kNotLaidOut = -1;

    void InvalidateLayout() { m_lastLayoutWidth = kNotLaidOut; }
    int IndentToPixels(int indent) const;
    void LayOutLines(int lineWidth, int leftIndent, int rightIndent);
    Line FillLine(qzHtmlCell* first, int lineWidth) const;
    void PlaceLine(const Line& line, int lineWidth, int left, int baseline) const;
    void GrowToMinHeight();

    Runs GetRuns() const;
    void FindRuns() const;
    void ForgetRuns();
    void DrawBackground(qzDC& dc, const qzRect& area, int viewTop, int viewBottom) const;
    void DrawBorder(qzDC& dc, const qzRect& area) const;
    void DrawChildren(qzDC& dc, int x, int y, int viewTop, int viewBottom) const;

    // In an order that leaves no gaps, since a page has a container for every paragraph and
    // table cell: the colours first, in the room that the base class leaves at its end, and the
    // flags beside the lengths, which need no more than 28 bits (see SetIndent()).
    PackedColour m_background;
    PackedColour m_borderTopLeft;
    PackedColour m_borderBottomRight;
    signed m_indentLeft : 28;
    unsigned m_widthIsPercent : 1;
    mutable unsigned m_onlyRunCanBePassedOver : 1;
    mutable unsigned m_runsAreKnown : 1;
    /// Whether the children make more than one run, kept in m_manyRuns.
    mutable unsigned m_hasManyRuns : 1;
    signed m_indentRight : 28;
    /// A MinHeightShift: how far content that is less high than the minimum height moves down.
    unsigned m_minHeightShift : 2;
    unsigned m_hasBackground : 1;
    /// Both colours of the border are valid.
    unsigned m_hasBorder : 1;
    signed m_indentTop : 28;
    signed m_indentBottom : 28;
    signed m_minHeight : 28;
    signed m_widthValue : 28;
    int m_alignHor = qzHTML_ALIGN_LEFT;
    int m_alignVer = qzHTML_ALIGN_BOTTOM;
    int m_lastLayoutWidth = kNotLaidOut;
    int m_depth;
    /// The run of a container whose children make one, without its first and end.
    mutable int m_onlyRunTop = 0;
    mutable int m_onlyRunBottom = 0;
    qzHtmlCell* m_firstCell = nullptr;
    qzHtmlCell* m_lastCell = nullptr;
    union {
        mutable qzHtmlDrawingState m_onlyRunState{};
        /// Owned, when the children make more than one run.
        mutable std::vector<Run>* m_manyRuns;
    };
};
