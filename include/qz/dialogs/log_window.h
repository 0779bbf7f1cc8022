/// \file
/// Log targets that write lines into a window. Log to them from the main thread only.
#pragma once

#include <qz/core/log.h>

class qzFrame;
class qzLogFrame;
class qzTextCtrl;

/// Makes itself the active target and shows every record in a frame of its own, which closing only
/// hides. It owns the previous target. Install another target before deleting an active one.
class QZ_API qzLogWindow : public qzLogPassThrough {
public:
    qzLogWindow(qzFrame* parent, const char* title, bool show = true, bool passToOld = true);
    /// Deletes the frame at once.
    ~qzLogWindow() override;

    /// Does nothing once the frame has been deleted.
    void Show(bool show = true);
    /// Null once the frame has been deleted, for example with its parent.
    qzFrame* GetFrame() const;

protected:
    void DoLog(qzLogLevel level, const char* text, long time) override;
    void DoLogString(const char* text, long time) override;

public:
    /// Called from this class's constructor, and so before a derived class can override it.
    virtual void OnFrameCreate(qzFrame* frame);
    /// The user closes the frame; false keeps it on the screen.
    virtual bool OnFrameClose(qzFrame* frame);
    /// An override must call this one.
    virtual void OnFrameDelete(qzFrame* frame);

private:
    qzLogFrame* m_frame = nullptr;
};

/// Appends each line to a text control, which must outlive the target.
class QZ_API qzLogTextCtrl : public qzLog {
public:
    /// Records that arrive after the control was destroyed are dropped.
    explicit qzLogTextCtrl(qzTextCtrl* textCtrl);
    ~qzLogTextCtrl() override;

protected:
    void DoLogString(const char* text, long time) override;

private:
    qzTextCtrl* m_textCtrl;
};
