/// \file
/// The system's message box.
#pragma once

#include <qz/windowing/dialog.h>

/// A dialog only by type: it has no native window, and ShowModal() is all that it does.
class QZ_API qzMessageDialog : public qzDialog {
    QZ_CLASS(qzMessageDialog)

public:
    /// `style` has qzOK or qzYES_NO, and may add qzCANCEL, qzNO_DEFAULT, a qzICON_ flag and
    /// qzSTAY_ON_TOP. Windows chooses the position.
    qzMessageDialog(qzWindow* parent, const qzString& message,
                    const qzString& caption = qzMessageBoxCaptionStr, long style = qzOK,
                    const qzPoint& pos = qzDefaultPosition);

    /// Returns qzID_OK, qzID_YES, qzID_NO or qzID_CANCEL.
    int ShowModal() override;

private:
    qzString m_caption;
    qzString m_message;
    long m_dialogStyle;
    qzWindow* m_owner;
};

/// Shows a qzMessageDialog and returns qzOK, qzYES, qzNO or qzCANCEL. Windows chooses the position.
QZ_API int qzMessageBox(const qzString& message, const qzString& caption = qzMessageBoxCaptionStr,
                        long style = qzOK, qzWindow* parent = nullptr, int x = -1, int y = -1);
