#pragma once

#include <qz/controls/status_bar.h>
#include <qz/graphics/pen.h>

/// A status bar that the library draws. It is not among the children of its parent, so unless it
/// is the status bar of a frame, its creator has to delete it.
class QZ_API qzStatusBarGeneric : public qzStatusBarBase {
    QZ_CLASS(qzStatusBarGeneric)
    QZ_HAS_EVENT_TABLE

public:
    qzStatusBarGeneric();
    explicit qzStatusBarGeneric(qzWindow* parent, qzWindowID id = qzID_ANY, long style = 0,
                                const qzString& name = qzPanelNameStr);
    ~qzStatusBarGeneric() override;

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, long style = 0,
                const qzString& name = qzPanelNameStr);

    void SetFieldsCount(int count = 1, const int* widths = nullptr) override;
    void SetStatusText(const qzString& text, int field = 0) override;
    qzString GetStatusText(int field = 0) const override;
    void SetStatusWidths(int count, const int widths[]) override;
    bool GetFieldRect(int field, qzRect& rect) const override;
    void SetMinHeight(int height) override;
    int GetBorderX() const override { return m_borderX; }
    int GetBorderY() const override { return m_borderY; }

    virtual void DrawFieldText(qzDC& dc, int field);
    virtual void DrawField(qzDC& dc, int field);
    virtual void InitColours();

    void OnPaint(qzPaintEvent& event);
    void OnLeftDown(qzMouseEvent& event);
    void OnRightDown(qzMouseEvent& event);
    void OnSysColourChanged(qzSysColourChangedEvent& event);

    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;

protected:
    qzArrayString m_statusStrings;
    /// The client width for which the pixel widths were worked out.
    mutable int m_lastClientWidth = -1;
    mutable qzArrayInt m_absoluteWidths;
    int m_borderX = 2;
    int m_borderY = 2;
    qzFont m_defaultStatusBarFont;
    qzPen m_mediumShadowPen;
    qzPen m_highlightPen;
};
