#pragma once

#include <qz/controls/control.h>
#include <qz/windowing/default_names.h>

class QZ_API qzStaticBoxBase : public qzControl {
public:
    bool AcceptsFocus() const override { return false; }
};

/// A frame with a caption around a group of controls. They are its siblings, not its children, and
/// should be created after it.
class QZ_API qzStaticBox : public qzStaticBoxBase {
    QZ_CLASS(qzStaticBox)

public:
    qzStaticBox() = default;
    qzStaticBox(qzWindow* parent, qzWindowID id, const qzString& label,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = 0, const qzString& name = qzStaticBoxNameStr) {
        Create(parent, id, label, pos, size, style, name);
    }

    bool Create(qzWindow* parent, qzWindowID id, const qzString& label,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = 0, const qzString& name = qzStaticBoxNameStr);

    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;

protected:
    qzSize DoGetBestSize() const override;
};
