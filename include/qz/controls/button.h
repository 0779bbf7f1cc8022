#pragma once

#include <qz/controls/control.h>

class qzBitmap;

/// The best size is that of the label, even if that is less than qzButton::GetDefaultSize().
constexpr long qzBUTTON_EXACT_FIT = 0x0001;
// Where the label stands, if not in the middle.
constexpr long qzBUTTON_ALIGN_LEFT = 0x0040;
constexpr long qzBUTTON_ALIGN_TOP = 0x0080;
constexpr long qzBUTTON_ALIGN_RIGHT = 0x0100;
constexpr long qzBUTTON_ALIGN_BOTTOM = 0x0200;

class QZ_API qzButtonBase : public qzControl {
public:
    /// These two do nothing for a text button.
    virtual void SetImageLabel(const qzBitmap& bitmap);
    virtual void SetImageMargins(int x, int y);
    /// Makes this the button that Enter presses in its panel or dialog.
    virtual void SetDefault();

    /// The size of a standard dialog button.
    static qzSize GetDefaultSize();
};

/// A push button. A click sends qzEVT_COMMAND_BUTTON_CLICKED.
class QZ_API qzButton : public qzButtonBase {
    QZ_CLASS(qzButton)

public:
    qzButton();
    qzButton(qzWindow* parent, qzWindowID id, const qzString& label,
             const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
             long style = 0, const qzValidator& validator = qzDefaultValidator,
             const qzString& name = qzButtonNameStr);
    ~qzButton() override;

    bool Create(qzWindow* parent, qzWindowID id, const qzString& label,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = 0, const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzButtonNameStr);

    void SetDefault() override;
    /// A label with line feeds is shown on as many lines.
    void SetLabel(const qzString& label) override;
    /// A button with colours of its own is from then on drawn by the library, in the classic look.
    bool SetBackgroundColour(const qzColour& colour) override;
    bool SetForegroundColour(const qzColour& colour) override;

    /// True if a handler processed the event. The button may be gone when this returns.
    bool SendClickEvent();

    QZDWORD MSWGetStyle(long style, QZDWORD* exStyle = nullptr) const override;
    bool MSWCommand(QZUINT code, QZWORD id) override;
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;
    bool MSWOnDraw(QZDRAWITEMSTRUCT* item) override;

protected:
    qzSize DoGetBestSize() const override;

    /// While a button has the focus, it stands in for the default button.
    void SetTmpDefault();
    void UnsetTmpDefault();
    /// Gives a button the look of the default button or takes it away. Null is ignored.
    static void SetDefaultStyle(qzButton* button, bool on);
    void MakeOwnerDrawn();
};
