#pragma once

#include <qz/controls/tool_bar_base.h>

class QZ_API qzToolBarToolSimple : public qzToolBarToolBase {
public:
    using qzToolBarToolBase::qzToolBarToolBase;

    /// In the coordinates of the whole, unscrolled tool bar.
    const qzRect& GetRect() const { return m_rect; }
    void SetRect(const qzRect& rect) { m_rect = rect; }

private:
    qzRect m_rect;
};

/// A tool bar that draws its own buttons, in rows or columns, and can scroll. A toggled tool is
/// shown inverted. It takes no controls.
class QZ_API qzToolBarSimple : public qzToolBarBase {
    QZ_CLASS(qzToolBarSimple)
    QZ_HAS_EVENT_TABLE

public:
    qzToolBarSimple();
    explicit qzToolBarSimple(qzWindow* parent, qzWindowID id = qzID_ANY,
                             const qzPoint& pos = qzDefaultPosition,
                             const qzSize& size = qzDefaultSize,
                             long style = qzTOOLBAR_DEFAULT_STYLE,
                             const qzString& name = qzToolBarNameStr);

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzTOOLBAR_DEFAULT_STYLE,
                const qzString& name = qzToolBarNameStr);

    /// Lays the buttons out and makes the window just large enough for them.
    bool Realize() override;
    /// Takes effect with the next Realize().
    void SetRows(int rows) override;
    // Taking away the tool under the pointer is reported as the pointer leaving the tools.
    qzToolBarToolBase* RemoveTool(int id) override;
    bool DeleteToolByPos(unsigned position) override;
    bool DeleteTool(int id) override;
    void ClearTools() override;
    /// The point is in unscrolled coordinates. Only buttons are found.
    qzToolBarToolBase* FindToolForPosition(qzCoord x, qzCoord y) const override;
    /// The position holds until Realize(), and for the tools that are inserted afterwards too.
    qzToolBarToolBase* DoAddTool(int id, const qzString& label, const qzBitmap& bitmap,
                                 const qzBitmap& disabledBitmap, qzItemKind kind,
                                 const qzString& shortHelp = qzString(),
                                 const qzString& longHelp = qzString(),
                                 qzObject* clientData = nullptr, qzCoord x = -1,
                                 qzCoord y = -1) override;

    // Scrolling. Positions count in scroll units.

    /// An axis with no units, or with 0 pixels in each, does not scroll.
    virtual void SetScrollbars(int pixelsPerUnitX, int pixelsPerUnitY, int unitsX, int unitsY,
                               int x = 0, int y = 0);
    /// -1 leaves an axis alone.
    virtual void Scroll(int x, int y);
    virtual void GetScrollPixelsPerUnit(int* x, int* y) const;
    /// With true, the scroll bars move the window's pixels rather than repaint it.
    virtual void EnableScrolling(bool x, bool y);
    virtual void AdjustScrollbars();
    virtual void ViewStart(int* x, int* y) const;
    /// In pixels.
    virtual void GetVirtualSize(int* width, int* height) const;
    int GetScrollPageSize(int orientation) const;
    void SetScrollPageSize(int orientation, int size);
    /// By how many units the event moves the view.
    int CalcScrollInc(qzScrollEvent& event) const;
    void PrepareDC(qzDC& dc) override;

    virtual void DrawTool(qzDC& dc, qzToolBarToolBase* tool);
    void DrawTool(qzToolBarToolBase* tool);
    /// Shows a check or radio tool as not toggled, without an event.
    virtual void SpringUpButton(int id);

    void OnSize(qzSizeEvent& event);
    void OnScroll(qzScrollEvent& event);
    void OnScrollBar(qzScrollWinEvent& event);
    void OnPaint(qzPaintEvent& event);
    void OnKillFocus(qzFocusEvent& event);
    void OnMouseEvent(qzMouseEvent& event);

protected:
    bool DoInsertTool(unsigned position, qzToolBarToolBase* tool) override;
    bool DoDeleteTool(unsigned position, qzToolBarToolBase* tool) override;
    void DoEnableTool(qzToolBarToolBase* tool, bool enable) override;
    void DoToggleTool(qzToolBarToolBase* tool, bool toggled) override;
    void DoSetToggle(qzToolBarToolBase* tool, bool canToggle) override;
    qzToolBarToolBase* CreateTool(int id, const qzString& label, const qzBitmap& bitmap,
                                  const qzBitmap& disabledBitmap, qzItemKind kind,
                                  qzObject* clientData, const qzString& shortHelp,
                                  const qzString& longHelp) override;
    qzToolBarToolBase* CreateTool(qzControl* control) override;

private:
    static constexpr int kNoTool = -1;

    struct Axis {
        int orientation;
        int pixelsPerUnit = 1;
        bool movesPixels = false;
        int position = 0;
        int units = 0;
        int pageSize = 0;

        bool Scrolls() const { return units > 0 && pixelsPerUnit > 0; }
    };

    void Init();
    qzSize GetLargestToolSize() const;
    const Axis& GetAxis(int orientation) const;
    Axis& GetAxis(int orientation);
    int GetClientExtent(const Axis& axis) const;
    qzPoint GetScrollOffset() const;
    void SetUpAxis(Axis& axis, int pixelsPerUnit, int units, int position);

    void HoldTool(qzToolBarToolBase* tool);
    void LetGoOfHeldTool();
    void HoverOver(qzToolBarToolBase* tool, bool buttonIsDown);
    /// After tools have gone from the bar, perhaps the one under the pointer.
    void ForgetPointedTool();
    void ClickTool(qzToolBarToolBase* tool);

    /// The id of the tool under the mouse.
    int m_currentTool = kNoTool;
    /// The id of the tool that the left button holds down, and its state before.
    int m_heldTool = kNoTool;
    bool m_heldToolWasToggled = false;
    qzPoint m_nextToolPosition{-1, -1};
    Axis m_horizontal{qzHORIZONTAL};
    Axis m_vertical{qzVERTICAL};
};
