/*
 * Writes log records into text controls, either one in a frame of its own or one that the program
 * supplies. A qzLogWindow creates a qzLogFrame, passes records on through its base class and
 * appends them to the frame's control. The two point to each other: the frame asks before it hides
 * and reports its own destruction, after which the log window writes no more. A qzLogTextCtrl
 * doesn't own its control and checks before writing that it still exists.
 */
#include <qz/dialogs/log_window.h>

#include <qz/controls/text_ctrl.h>
#include <qz/core/translate.h>
#include <qz/dialogs/log_gui.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/menu.h>

#include "dialogs/log_file.h"
#include "windowing/program_end.h"
#include "windowing/window_watch.h"

#include <string_view>
#include <unordered_map>

namespace {

// The line end added here is what qzLogFrame::OnSave() later splits the text at.
void AppendLine(qzTextCtrl& control, const char* text) {
    qzString line;
    qzLog::TimeStamp(&line);
    control.AppendText(line << text << '\n');
}

qzMenuBar* CreateLogMenuBar() {
    auto* menu = new qzMenu;
    menu->Append(qzID_SAVE, qzTranslate("&Save..."), qzTranslate("Save log contents to file"));
    menu->Append(qzID_CLEAR, qzTranslate("C&lear"), qzTranslate("Clear the log contents"));
    menu->AppendSeparator();
    menu->Append(qzID_CLOSE, qzTranslate("&Close"), qzTranslate("Close this window"));

    auto* bar = new qzMenuBar;
    bar->Append(menu, qzTranslate("&Log"));
    return bar;
}

} // namespace

class qzLogFrame : public qzFrame {
    QZ_HAS_EVENT_TABLE

public:
    qzLogFrame(qzFrame* parent, qzLogWindow* logWindow, const char* title);
    // Clears the log window's pointer to this frame, whoever deletes the frame.
    ~qzLogFrame() override { m_logWindow->OnFrameDelete(this); }

    qzTextCtrl& GetTextCtrl() const { return *m_textCtrl; }

private:
    void DoClose();

    void OnClose(qzCommandEvent&) { DoClose(); }
    void OnCloseWindow(qzCloseEvent&) { DoClose(); }
    void OnClear(qzCommandEvent&) { m_textCtrl->Clear(); }
    void OnSave(qzCommandEvent& event);

    qzTextCtrl* m_textCtrl;
    qzLogWindow* m_logWindow;
};

QZ_EVENT_TABLE(qzLogFrame, qzFrame,
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_CLOSE, &qzLogFrame::OnClose),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_SAVE, &qzLogFrame::OnSave),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_CLEAR, &qzLogFrame::OnClear),
               qzOn(qzEVT_CLOSE_WINDOW, &qzLogFrame::OnCloseWindow))

qzLogFrame::qzLogFrame(qzFrame* parent, qzLogWindow* logWindow, const char* title)
    : qzFrame(parent, qzID_ANY, title),
      m_textCtrl(new qzTextCtrl(this, qzID_ANY, qzString(), qzDefaultPosition, qzDefaultSize,
                                qzHSCROLL | qzTEXT_RICH | qzTEXT_MULTILINE | qzTEXT_READ_ONLY)),
      m_logWindow(logWindow) {
    SetMenuBar(CreateLogMenuBar());
    CreateStatusBar();
    // Closing only hides it, so a program that waited for it would never end.
    qz::LetProgramEndWithout(*this);
    // The constructor of qzLogWindow is still waiting for this one, so its m_frame doesn't point
    // here yet. The argument is the way to reach the frame.
    m_logWindow->OnFrameCreate(this);
}

// Closing doesn't destroy the frame, so its text is kept and qzLogWindow::Show() can bring it
// back. If OnFrameClose() returns false, the frame stays visible.
void qzLogFrame::DoClose() {
    if (m_logWindow->OnFrameClose(this))
        Hide();
}

void qzLogFrame::OnSave(qzCommandEvent&) {
    // One line for each record, however the control breaks them for its width, and no empty one
    // after the line end of the last.
    qzArrayString lines;
    // The views below point into this string, so it has to outlive them.
    const qzString text = m_textCtrl->GetValue();
    std::string_view rest = text.View();
    // "a\nb\n" gives "a" and "b" and leaves `rest` empty. Text after the last line end is added
    // below.
    for (size_t end; (end = rest.find('\n')) != rest.npos; rest.remove_prefix(end + 1))
        lines.Add(qzString(rest.substr(0, end)));
    if (!rest.empty())
        lines.Add(qzString(rest));

    // Saving shows dialogs, and the frame may be destroyed while they are open. It is then not
    // used for the status message.
    const qz::WindowWatch self(this);
    const qzString name = qz::SaveLogLines(lines);
    if (self && !name.IsEmpty())
        qzLogStatus(this, qzTranslate("Log saved to the file '%s'."), name.c_str());
}

qzLogWindow::qzLogWindow(qzFrame* parent, const char* title, bool show, bool passToOld) {
    SetPassing(passToOld);
    m_frame = new qzLogFrame(parent, this, title);
    if (show)
        Show();
}

qzLogWindow::~qzLogWindow() {
    // The frame's destructor calls OnFrameDelete() on this object, which is still intact here. If
    // the frame went first, the pointer is null and nothing is deleted.
    delete m_frame;
}

void qzLogWindow::Show(bool show) {
    if (m_frame)
        m_frame->Show(show);
}

qzFrame* qzLogWindow::GetFrame() const {
    return m_frame;
}

void qzLogWindow::DoLog(qzLogLevel level, const char* text, long time) {
    // Comes before the checks, so the base class gets trace records too, and those that arrive
    // after the frame has gone.
    qzLogPassThrough::DoLog(level, text, time);
    m_hasMessages = true;
    if (!m_frame || level == qzLOG_TRACE)
        return;

    // A status text goes into the window with a prefix, and an empty one, which would add a bare
    // "Status: ", is left out.
    if (level != qzLOG_STATUS)
        qzLog::DoLog(level, text, time);
    else if (*text)
        DoLogString(qzString(qzTranslate("Status: ")) + text, time);
}

// The time of the record is not used, as AppendLine() puts a stamp on the line itself.
void qzLogWindow::DoLogString(const char* text, long) {
    if (m_frame)
        AppendLine(m_frame->GetTextCtrl(), text);
}

void qzLogWindow::OnFrameCreate(qzFrame*) {}

bool qzLogWindow::OnFrameClose(qzFrame*) {
    return true;
}

void qzLogWindow::OnFrameDelete(qzFrame*) {
    m_frame = nullptr;
}

namespace {

/// Whether the control of each text-control target still exists: a program may log on its way
/// out, after the window that held the control has gone.
std::unordered_map<const qzLogTextCtrl*, qz::WindowWatch>& WatchedControls() {
    // Created at the first call, so a target that is itself a global object can already use it.
    static std::unordered_map<const qzLogTextCtrl*, qz::WindowWatch> controls;
    return controls;
}

} // namespace

qzLogTextCtrl::qzLogTextCtrl(qzTextCtrl* textCtrl) : m_textCtrl(textCtrl) {
    WatchedControls()[this].Reset(textCtrl);
}

qzLogTextCtrl::~qzLogTextCtrl() {
    // Without this the entry would outlive its target, and the map would grow with each one made.
    WatchedControls().erase(this);
}

void qzLogTextCtrl::DoLogString(const char* text, long) {
    // The constructor has made the entry, so this finds it. Once the control has gone the watch is
    // false, the text is dropped and m_textCtrl is not followed.
    if (WatchedControls()[this])
        AppendLine(*m_textCtrl, text);
}
