/// \file
/// The shell's folder browser.
#pragma once

#include <qz/windowing/dialog.h>

/// The resizable browser, where the shell has one.
constexpr long qzDD_NEW_DIALOG_STYLE = 0x80;

extern QZ_API const char* const qzDirSelectorPromptStr;

/// It has a native window only during ShowModal().
class QZ_API qzDirDialog : public qzDialog {
    QZ_CLASS(qzDirDialog)

public:
    /// The parent must outlive the dialog. Position, size and name are not used.
    explicit qzDirDialog(qzWindow* parent, const qzString& message = qzDirSelectorPromptStr,
                         const qzString& defaultPath = {}, long style = 0,
                         const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                         const qzString& name = qzDirDialogNameStr);

    /// qzID_OK, or qzID_CANCEL with the path unchanged, also for a folder that is not on a disk.
    int ShowModal() override;

    const qzString& GetMessage() const { return m_message; }
    void SetMessage(const qzString& message) { m_message = message; }
    long GetStyle() const { return m_dialogStyle; }
    void SetStyle(long style) { m_dialogStyle = style; }
    const qzString& GetPath() const { return m_path; }
    /// Stores the path with backslashes, and with one at its end only for the root of a drive.
    void SetPath(const qzString& path);

private:
    qzString m_message;
    long m_dialogStyle;
    qzString m_path;
};

/// The chosen folder, or an empty path if the user cancels.
QZ_API qzString qzDirSelector(const qzString& message = qzDirSelectorPromptStr,
                              const qzString& defaultPath = {}, long style = 0,
                              const qzPoint& pos = qzDefaultPosition, qzWindow* parent = nullptr);
