#pragma once

#include <qz/core/array.h>
#include <qz/windowing/window.h>

struct tagRECT;

/// What all controls share, whoever draws them.
class QZ_API qzControlBase : public qzWindow {
public:
    ~qzControlBase() override;

    /// Creates a plain window of the library, for a control that draws itself.
    bool Create(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = 0,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzControlNameStr);

    /// Sends a command as if the user had acted. Controls first take their state from the event.
    virtual void Command(qzCommandEvent& event);

protected:
    /// The first step in creating a native control: stores the arguments and joins the parent.
    /// False without a parent.
    bool CreateControl(qzWindowBase* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                       long style, const qzValidator& validator, const qzString& name);
    /// Takes over the font of the parent, unless the application gave the control one.
    void InheritAttributes();
    /// Sends the font that the application gave before Create() to the native window. False if
    /// it gave none.
    bool ApplyFontGivenEarly();
    /// Takes over the colours of the parent that the application has not set, which then do not
    /// count as set explicitly.
    void InheritColours();
    /// Makes the control the source of `event`, and gives the event the control's client data.
    void InitCommandEvent(qzCommandEvent& event) const;

    void DoUpdateUIText(const qzString& text) override;
};

/// A window that wraps a native control and turns its notifications into command events.
class QZ_API qzControl : public qzControlBase {
    QZ_CLASS(qzControl)
    QZ_HAS_EVENT_TABLE

public:
    qzControl();
    qzControl(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
              const qzSize& size = qzDefaultSize, long style = 0,
              const qzValidator& validator = qzDefaultValidator,
              const qzString& name = qzControlNameStr);
    ~qzControl() override;

    void Command(qzCommandEvent& event) override;
    /// Sends `event` to the handler chain. The control may be gone when this returns.
    bool ProcessCommand(qzCommandEvent& event);

    /// The ids of the further native windows that the control is made of.
    const qzArrayLong& GetSubcontrols() const { return m_subControls; }

    void OnEraseBackground(qzEraseEvent& event);

    QZDWORD MSWGetStyle(long style, QZDWORD* exStyle = nullptr) const override;
    bool MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) override;
    QZHBRUSH OnCtlColor(QZHDC hdc, QZHWND hwnd, QZUINT ctlColor, QZUINT message, QZWPARAM wParam,
                        QZLPARAM lParam) override;
    /// For owner-drawn controls. False leaves the message to Windows.
    virtual bool MSWOnDraw(QZDRAWITEMSTRUCT* item);
    virtual bool MSWOnMeasure(QZMEASUREITEMSTRUCT* item);

protected:
    /// Has MSWCreateControl() work the extended style out from the window style.
    static constexpr QZDWORD kDefaultExStyle = static_cast<QZDWORD>(-1);

    /// Creates and subclasses the native control, with the parent's font and the best size for
    /// an extent of -1. This form takes a library style.
    bool MSWCreateControl(const char* className, const qzString& label, const qzPoint& pos,
                          const qzSize& size, long style);
    /// This form takes Windows styles.
    bool MSWCreateControl(const char* className, QZDWORD msStyle,
                          const qzPoint& pos = qzDefaultPosition,
                          const qzSize& size = qzDefaultSize, const qzString& label = qzString(),
                          QZDWORD exStyle = kDefaultExStyle);

    /// Creates the native control and then gives it its place with SetSize(), which also minds the
    /// parent's client origin.
    bool MSWCreateAndPlace(const char* className, QZDWORD msStyle, QZDWORD exStyle,
                           const qzPoint& pos, const qzSize& size,
                           const qzString& label = qzString());
    /// For DoSetSize() of a control with several native windows: where its corner goes.
    qzPoint ResolvePosition(int x, int y, int sizeFlags) const;

    /// Sends a command event with these contents. The control may be gone when this returns.
    bool SendValueEvent(qzEventType type, int value, const qzString& text = qzString());

    /// The work of OnCtlColor(), for controls that at times paint on another background.
    QZHBRUSH MSWApplyColours(QZHDC hdc, const qzColour& background) const;

    qzSize DoGetBestSize() const override;

    qzArrayLong m_subControls;
};

/// Grows `rect` to enclose the screen rectangle of `hwnd`. Start with all four edges at -1.
QZ_API void qzFindMaxSize(QZHWND hwnd, tagRECT* rect);
