#pragma once

#include <qz/core/event.h>

class qzWindow;
class qzWindowBase;

/// Connects a control with a variable of the application. The control keeps a Clone() and offers
/// it its events before its own event tables, so a validator can also filter input.
class QZ_API qzValidator : public qzEvtHandler {
    QZ_CLASS(qzValidator)

public:
    qzValidator();
    ~qzValidator() override;

    /// Derived classes return a new copy of themselves. Null here, which means "no validator".
    virtual qzObject* Clone() const;
    /// Checks the contents of the control. `parent` is the window to show messages over.
    virtual bool Validate(qzWindow* parent);
    virtual bool TransferToWindow();
    virtual bool TransferFromWindow();

    qzWindow* GetWindow() const { return m_validatorWindow; }
    void SetWindow(qzWindowBase* window);

    /// Whether validators refuse characters without ringing the bell.
    static bool IsSilent() { return ms_isSilent; }
    static void SetSilent(bool silent = true) { ms_isSilent = silent; }

    static bool ms_isSilent;

protected:
    qzWindow* m_validatorWindow = nullptr;
};

/// Stands for "no validator" among the arguments of a control.
extern QZ_API const qzValidator qzDefaultValidator;
