/// \file
/// Device contexts on windows and on the screen. One made for no window draws nothing.
#pragma once

#include <qz/graphics/dc.h>

struct qzPaintDCInfo;

/// The whole window, with its frame.
class QZ_API qzWindowDC : public qzDC {
    QZ_CLASS(qzWindowDC)

public:
    qzWindowDC() = default;
    explicit qzWindowDC(qzWindow* window);

protected:
    /// Takes the background colour and the palette from the window.
    void InitDC();
    void DoGetSize(int* width, int* height) const override;
};

/// The client area, outside paint events.
class QZ_API qzClientDC : public qzWindowDC {
    QZ_CLASS(qzClientDC)

public:
    qzClientDC() = default;
    explicit qzClientDC(qzWindow* window);

protected:
    void DoGetSize(int* width, int* height) const override;
};

/// The part of the client area that needs painting. Every handler of a paint event must make one.
/// Those that exist for one window at the same time share a native context, and the last to go
/// ends the painting. One made while another is open starts without a mapping or clipping, and
/// gives the other's back when it goes.
class QZ_API qzPaintDC : public qzClientDC {
    QZ_CLASS(qzPaintDC)

public:
    qzPaintDC() = default;
    explicit qzPaintDC(qzWindow* window);
    ~qzPaintDC() override;

    /// The native context with which the window is being painted, or null.
    static QZHDC FindDCInCache(const qzWindow* window);

private:
    qzPaintDCInfo* FindInCache() const;

    /// What SaveDC gave for the state of the context before this one joined its cycle, or 0.
    int m_savedState = 0;
};

/// The whole screen, across all windows.
class QZ_API qzScreenDC : public qzWindowDC {
    QZ_CLASS(qzScreenDC)

public:
    qzScreenDC();

protected:
    void DoGetSize(int* width, int* height) const override;
};
