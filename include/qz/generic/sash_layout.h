/// \file
/// Docking: windows take bands along the sides of their parent, and one gets what is left.
#pragma once

#include <qz/generic/sash_window.h>

class qzFrame;
class qzMDIParentFrame;

enum qzLayoutAlignment {
    qzLAYOUT_NONE,
    qzLAYOUT_TOP,
    qzLAYOUT_LEFT,
    qzLAYOUT_RIGHT,
    qzLAYOUT_BOTTOM
};

/// The direction in which a band runs.
enum qzLayoutOrientation { qzLAYOUT_HORIZONTAL, qzLAYOUT_VERTICAL };

/// A flag of qzQueryLayoutInfoEvent: the requested length is a height.
constexpr int qzLAYOUT_LENGTH_IS_HEIGHT = 0x0008;
/// A flag of qzCalculateLayoutEvent: work out the rectangle, but move nothing.
constexpr int qzLAYOUT_QUERY_ONLY = 0x0100;

extern QZ_API const qzEventType qzEVT_QUERY_LAYOUT_INFO;
extern QZ_API const qzEventType qzEVT_CALCULATE_LAYOUT;

/// Asks a window how large it is when its band has the requested length.
class QZ_API qzQueryLayoutInfoEvent : public qzEvent {
    QZ_CLASS(qzQueryLayoutInfoEvent)

public:
    explicit qzQueryLayoutInfoEvent(int id = 0) : qzEvent(id, qzEVT_QUERY_LAYOUT_INFO) {}
    qzEvent* Clone() const override { return new qzQueryLayoutInfoEvent(*this); }

    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    int GetRequestedLength() const { return m_requestedLength; }
    void SetRequestedLength(int length) { m_requestedLength = length; }
    qzSize GetSize() const { return m_size; }
    void SetSize(const qzSize& size) { m_size = size; }
    qzLayoutOrientation GetOrientation() const { return m_orientation; }
    void SetOrientation(qzLayoutOrientation orientation) { m_orientation = orientation; }
    qzLayoutAlignment GetAlignment() const { return m_alignment; }
    void SetAlignment(qzLayoutAlignment alignment) { m_alignment = alignment; }

private:
    int m_flags = 0;
    int m_requestedLength = 0;
    qzSize m_size;
    qzLayoutOrientation m_orientation = qzLAYOUT_HORIZONTAL;
    qzLayoutAlignment m_alignment = qzLAYOUT_TOP;
};

/// Offers a window the room that is still free. The handler takes its share out of the rectangle.
class QZ_API qzCalculateLayoutEvent : public qzEvent {
    QZ_CLASS(qzCalculateLayoutEvent)

public:
    explicit qzCalculateLayoutEvent(int id = 0) : qzEvent(id, qzEVT_CALCULATE_LAYOUT) {}
    qzEvent* Clone() const override { return new qzCalculateLayoutEvent(*this); }

    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    qzRect GetRect() const { return m_rect; }
    void SetRect(const qzRect& rect) { m_rect = rect; }

private:
    int m_flags = 0;
    qzRect m_rect;
};

/// A sash window that docks. To follow a drag, set its default size and run the layout again.
class QZ_API qzSashLayoutWindow : public qzSashWindow {
    QZ_CLASS(qzSashLayoutWindow)
    QZ_HAS_EVENT_TABLE

public:
    qzSashLayoutWindow() { Init(); }
    explicit qzSashLayoutWindow(qzWindow* parent, qzWindowID id = qzID_ANY,
                                const qzPoint& pos = qzDefaultPosition,
                                const qzSize& size = qzDefaultSize,
                                long style = qzSASH_DEFAULT_STYLE,
                                const qzString& name = "sashWindow") {
        Init();
        Create(parent, id, pos, size, style, name);
    }

    qzLayoutAlignment GetAlignment() const { return m_alignment; }
    void SetAlignment(qzLayoutAlignment alignment) { m_alignment = alignment; }
    qzLayoutOrientation GetOrientation() const { return m_orientation; }
    void SetOrientation(qzLayoutOrientation orientation) { m_orientation = orientation; }
    /// A vertical window uses the width, a horizontal one the height.
    qzSize GetDefaultSize() const { return m_defaultSize; }
    void SetDefaultSize(const qzSize& size) { m_defaultSize = size; }

    void OnCalculateLayout(qzCalculateLayoutEvent& event);
    void OnQueryLayoutInfo(qzQueryLayoutInfoEvent& event);

protected:
    /// Docks at the top, horizontally.
    void Init();

private:
    void MoveToBand(const qzRect& band);

    qzLayoutAlignment m_alignment = qzLAYOUT_TOP;
    qzLayoutOrientation m_orientation = qzLAYOUT_HORIZONTAL;
    qzSize m_defaultSize;
};

/// Divides a client area among the children that handle qzEVT_CALCULATE_LAYOUT, in their order.
class QZ_API qzLayoutAlgorithm : public qzObject {
public:
    /// What is left goes to `mainWindow`, or else to the last child that takes part. False, with
    /// nothing moved, if the children do not fit.
    bool LayoutWindow(qzWindow* parent, qzWindow* mainWindow = nullptr);
    bool LayoutFrame(qzFrame* frame, qzWindow* mainWindow = nullptr);
    /// Divides `rect`, by default the client area. What is left goes to the MDI client window.
    bool LayoutMDIFrame(qzMDIParentFrame* frame, const qzRect* rect = nullptr);
};
