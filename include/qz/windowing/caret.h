#pragma once

#include <qz/core/defs.h>
#include <qz/core/geometry.h>

class qzWindow;
class qzWindowBase;

/// The size, position and visibility of a window's text cursor.
class QZ_API qzCaretBase {
public:
    qzCaretBase() = default;
    qzCaretBase(const qzCaretBase&) = delete;
    qzCaretBase& operator=(const qzCaretBase&) = delete;
    virtual ~qzCaretBase();

    /// The caret starts hidden. Hand it to the window with qzWindow::SetCaret().
    bool Create(qzWindowBase* window, int width, int height);
    bool Create(qzWindowBase* window, const qzSize& size) {
        return Create(window, size.width, size.height);
    }

    bool IsOk() const { return m_window && m_width > 0 && m_height > 0; }
    qzWindow* GetWindow() const;

    qzSize GetSize() const { return qzSize(m_width, m_height); }
    void SetSize(int width, int height);
    void SetSize(const qzSize& size) { SetSize(size.width, size.height); }

    /// In client coordinates.
    qzPoint GetPosition() const { return qzPoint(m_x, m_y); }
    void Move(int x, int y);
    void Move(const qzPoint& position) { Move(position.x, position.y); }

    /// Calls add up: the caret is visible while it has been shown more often than hidden.
    void Show(bool show = true);
    void Hide() { Show(false); }
    bool IsVisible() const { return m_countVisible > 0; }

    /// In milliseconds. The setting is that of the whole system.
    static int GetBlinkTime();
    static void SetBlinkTime(int milliseconds);

    /// Called by the window.
    virtual void OnSetFocus() = 0;
    virtual void OnKillFocus() = 0;

protected:
    virtual void DoShow() = 0;
    virtual void DoHide() = 0;
    virtual void DoMove() = 0;
    virtual void DoSize() = 0;

    int m_width = 0;
    int m_height = 0;
    int m_x = 0;
    int m_y = 0;
    qzWindowBase* m_window = nullptr;
    int m_countVisible = 0;
};

/// A caret drawn by the system caret, which exists only while the window has the focus.
class QZ_API qzCaret : public qzCaretBase {
public:
    qzCaret() = default;
    qzCaret(qzWindowBase* window, int width, int height) { Create(window, width, height); }
    qzCaret(qzWindowBase* window, const qzSize& size) { Create(window, size); }
    ~qzCaret() override;

    void OnSetFocus() override;
    void OnKillFocus() override;

protected:
    void DoShow() override;
    void DoHide() override;
    void DoMove() override;
    void DoSize() override;

    /// Creates the system caret unless it exists.
    bool MSWCreateCaret();

private:
    bool m_hasCaret = false;
};
