/// \file
/// The four children of a grid. They paint through it and hand it their input.
#pragma once

#include <qz/windowing/window.h>

class qzGrid;

/// What the four have in common: their owner gets their keys and their mouse wheel.
class QZ_API qzGridChildWindow : public qzWindow {
public:
    qzGrid* GetOwner() const { return m_owner; }

    void OnMouseWheel(qzMouseEvent& event);
    void OnKeyDown(qzKeyEvent& event);
    void OnKeyUp(qzKeyEvent& event);

    /// Keeps Tab and Enter, also those typed into an editor, from a surrounding panel or dialog.
    bool MSWProcessMessage(QZMSG* msg) override;

protected:
    qzGridChildWindow() = default;
    qzGridChildWindow(qzGrid* owner, qzWindowID id, const qzPoint& pos, const qzSize& size,
                      const qzString& name);

    qzGrid* m_owner = nullptr;

private:
    void Forward(qzKeyEvent& event);
};

class QZ_API qzGridRowLabelWindow : public qzGridChildWindow {
    QZ_CLASS(qzGridRowLabelWindow)
    QZ_HAS_EVENT_TABLE

public:
    qzGridRowLabelWindow() = default;
    qzGridRowLabelWindow(qzGrid* owner, qzWindowID id, const qzPoint& pos, const qzSize& size);

    void OnPaint(qzPaintEvent& event);
    void OnMouseEvent(qzMouseEvent& event);
};

class QZ_API qzGridColLabelWindow : public qzGridChildWindow {
    QZ_CLASS(qzGridColLabelWindow)
    QZ_HAS_EVENT_TABLE

public:
    qzGridColLabelWindow() = default;
    qzGridColLabelWindow(qzGrid* owner, qzWindowID id, const qzPoint& pos, const qzSize& size);

    void OnPaint(qzPaintEvent& event);
    void OnMouseEvent(qzMouseEvent& event);
};

class QZ_API qzGridCornerLabelWindow : public qzGridChildWindow {
    QZ_CLASS(qzGridCornerLabelWindow)
    QZ_HAS_EVENT_TABLE

public:
    qzGridCornerLabelWindow() = default;
    qzGridCornerLabelWindow(qzGrid* owner, qzWindowID id, const qzPoint& pos, const qzSize& size);

    void OnPaint(qzPaintEvent& event);
    void OnMouseEvent(qzMouseEvent& event);
};

/// The area of the cells.
class QZ_API qzGridWindow : public qzGridChildWindow {
    QZ_CLASS(qzGridWindow)
    QZ_HAS_EVENT_TABLE

public:
    qzGridWindow() = default;
    qzGridWindow(qzGrid* owner, qzGridRowLabelWindow* rowLabelWin,
                 qzGridColLabelWindow* colLabelWin, qzWindowID id, const qzPoint& pos,
                 const qzSize& size);

    /// Takes the labels along.
    void ScrollWindow(int dx, int dy, const qzRect* rect = nullptr) override;

    void OnPaint(qzPaintEvent& event);
    void OnMouseEvent(qzMouseEvent& event);
    void OnEraseBackground(qzEraseEvent& event);

private:
    qzGridRowLabelWindow* m_rowLabelWin = nullptr;
    qzGridColLabelWindow* m_colLabelWin = nullptr;
};
