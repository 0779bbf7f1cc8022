#pragma once

#include <qz/core/array.h>
#include <qz/core/object.h>
#include <qz/core/string.h>

class qzWindow;

/// The text shown while the mouse rests over a window. A window owns its tooltip; see
/// qzWindow::SetToolTip(). All tooltips share one native tooltip window.
class QZ_API qzToolTip : public qzObject {
    QZ_CLASS(qzToolTip)

public:
    explicit qzToolTip(const qzString& tip);
    qzToolTip(const qzToolTip&) = delete;
    qzToolTip& operator=(const qzToolTip&) = delete;
    ~qzToolTip() override;

    void SetTip(const qzString& tip);
    /// Once the tooltip shows over a window, line feeds read as spaces: the native window breaks
    /// the lines itself, at the width of the first.
    const qzString& GetTip() const { return m_text; }

    /// Moves the tooltip to `window` and the native windows that it is made of.
    void SetWindow(qzWindow* window);
    qzWindow* GetWindow() const { return m_window; }

    /// Shows the tooltip over one more native window.
    void Add(QZHWND hwnd);
    /// Takes the tooltip off every native window that it was added to.
    void Remove();

    /// These two act on all tooltips, also on those that windows get later.
    static void Enable(bool flag);
    static void SetDelay(long milliseconds);

    /// Passes a mouse message to the shared window, which does not watch the mouse by itself.
    static void RelayEvent(QZMSG* msg);
    /// The shared native window, made on first use. Null if that fails.
    static QZHWND GetToolTipCtrl();

    static QZHWND ms_hwndTT;

private:
    bool AddTool(QZHWND hwnd);
    void FoldLines();

    qzString m_text;
    qzWindow* m_window = nullptr;
    qzArray<QZHWND> m_tools;
    int m_wrapWidth = -1; ///< where the shared window breaks the lines of this tip; -1 for nowhere
};
