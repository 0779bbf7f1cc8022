#include <qz/dialogs/progress_dialog.h>

#include <qz/controls/button.h>
#include <qz/controls/gauge.h>
#include <qz/controls/static_text.h>
#include <qz/core/translate.h>
#include <qz/system/timer.h>
#include <qz/win32.h>
#include <qz/windowing/constraints.h>
#include <qz/windowing/window_utils.h>

#include "graphics/gdi_support.h"
#include "windowing/window_watch.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kMargin = 16;
constexpr int kRowGap = 8;
constexpr int kNativeGaugeSteps = 65536;
/// A message that the library never posts.
constexpr UINT kNoMessage = WM_APP + 0x3FFF;

qzLayoutConstraints* KeepingSize() {
    auto* constraints = new qzLayoutConstraints;
    constraints->width.AsIs();
    constraints->height.AsIs();
    return constraints;
}

void SetTimeLabel(unsigned long seconds, qzStaticText* label) {
    if (!label)
        return;

    // Setting the same text again would make it flicker.
    const qzString text =
        qzString::Format("%lu:%02lu:%02lu", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    if (text != label->GetLabel())
        label->SetLabel(text);
}

qzWindow* TopmostAncestor(qzWindow* window) {
    while (window && window->GetParent())
        window = window->GetParent();
    return window;
}

} // namespace

QZ_ABSTRACT_CLASS(qzProgressDialog, qzDialog)

QZ_EVENT_TABLE(qzProgressDialog, qzDialog,
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_CANCEL, &qzProgressDialog::OnCancel),
               qzOn(qzEVT_CLOSE_WINDOW, &qzProgressDialog::OnClose))

qzProgressDialog::qzProgressDialog(const qzString& title, const qzString& message, int maximum,
                                   qzWindow* parent, int style)
    : qzDialog(parent, qzID_ANY, title),
      m_state((style & qzPD_CAN_ABORT) ? Running : Uncancellable), m_maximum(std::max(maximum, 0)),
      m_factor(m_maximum / kNativeGaugeSteps + 1) {
    SetExtraStyle(GetExtraStyle() | qzEX_TRANSIENT);
    m_windowStyle |= style;
    if (m_state == Uncancellable)
        EnableCloseButton(false);

    CreateControls(message);
    Centre();
    DisableOtherWindows();
    Show();
    Enable();
    SetTimeLabel(0, m_elapsed);
    // Painted without running the program's events: one of them may be the end of the task, which
    // the program cannot act on before it holds the dialog.
    PaintNow();
}

qzProgressDialog::~qzProgressDialog() {
    ReenableOtherWindows();
}

void qzProgressDialog::CreateControls(const qzString& message) {
    m_message = new qzStaticText(this, qzID_ANY, message);
    qzLayoutConstraints* place = KeepingSize();
    place->left.SameAs(this, qzEDGE_LEFT, kMargin);
    place->top.SameAs(this, qzEDGE_TOP, kMargin);
    m_message->SetConstraints(place);

    qzWindow* above = m_message;
    int height = kMargin + m_message->GetSize().height + kMargin;
    if (m_maximum > 0) {
        CreateGauge(&above);
        height += m_gauge->GetSize().height + kMargin;
    }
    const int timeRows = CreateTimeRows(&above);
    height += timeRows * (above->GetSize().height + kRowGap);
    if (HasFlag(qzPD_CAN_ABORT)) {
        CreateCancelButton();
        height += qzButton::GetDefaultSize().height + kMargin;
    }

    // There is room to spare for the longer messages that may follow.
    int textWidth = 0;
    GetTextExtent(message, &textWidth, nullptr);
    SetAutoLayout(true);
    SetClientSize(std::max(textWidth, height * 4 / 3) * 3 / 2, height);
}

void qzProgressDialog::CreateGauge(qzWindow** above) {
    m_gauge = new qzGauge95(this, qzID_ANY, m_maximum / m_factor);
    auto* place = new qzLayoutConstraints;
    place->left.SameAs(this, qzEDGE_LEFT, kMargin);
    place->right.SameAs(this, qzEDGE_RIGHT, kMargin);
    place->top.Below(*above, kMargin);
    place->height.AsIs();
    m_gauge->SetConstraints(place);
    *above = m_gauge;
}

int qzProgressDialog::CreateTimeRows(qzWindow** above) {
    if (HasFlag(qzPD_ELAPSED_TIME))
        m_elapsed = CreateLabel(qzTranslate("Elapsed time : "), above);
    if (HasFlag(qzPD_ESTIMATED_TIME))
        m_estimated = CreateLabel(qzTranslate("Estimated time : "), above);
    if (HasFlag(qzPD_REMAINING_TIME))
        m_remaining = CreateLabel(qzTranslate("Remaining time : "), above);

    m_clock.Start();
    return (m_elapsed != nullptr) + (m_estimated != nullptr) + (m_remaining != nullptr);
}

qzStaticText* qzProgressDialog::CreateLabel(const qzString& caption, qzWindow** above) {
    auto* value = new qzStaticText(this, qzID_ANY, qzTranslate("unknown"));
    qzLayoutConstraints* valuePlace = KeepingSize();
    valuePlace->left.SameAs(this, qzEDGE_CENTRE_X, kRowGap);
    valuePlace->top.Below(*above, kRowGap);
    value->SetConstraints(valuePlace);

    auto* label = new qzStaticText(this, qzID_ANY, caption);
    qzLayoutConstraints* labelPlace = KeepingSize();
    labelPlace->right.LeftOf(value);
    labelPlace->top.SameAs(value, qzEDGE_TOP);
    label->SetConstraints(labelPlace);

    *above = value;
    return value;
}

void qzProgressDialog::CreateCancelButton() {
    m_cancelButton = new qzButton(this, qzID_CANCEL, qzTranslate("Cancel"));
    qzLayoutConstraints* place = KeepingSize();
    place->right.SameAs(this, qzEDGE_RIGHT, kMargin);
    place->bottom.SameAs(this, qzEDGE_BOTTOM, kMargin);
    m_cancelButton->SetConstraints(place);
}

void qzProgressDialog::DisableOtherWindows() {
    if (HasFlag(qzPD_APP_MODAL))
        m_windowDisabler = std::make_unique<qzWindowDisabler>(this);
    else if (qzWindow* top = TopmostAncestor(GetParent()); top && top->Disable())
        m_parentTop = top;
}

void qzProgressDialog::ReenableOtherWindows() {
    m_windowDisabler.reset();
    if (m_parentTop)
        std::exchange(m_parentTop, nullptr)->Enable();
}

void qzProgressDialog::PaintNow() {
    ::RedrawWindow(GetHWND(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Some displays show what was painted only once the thread looks for messages. A look for one
    // that nobody posts takes nothing from the queue and runs none of the program's events.
    MSG none;
    ::PeekMessageA(&none, nullptr, kNoMessage, kNoMessage, PM_NOREMOVE | PM_NOYIELD);
}

bool qzProgressDialog::Show(bool show) {
    // Unless the other windows are enabled first, Windows activates another application.
    if (!show)
        ReenableOtherWindows();
    return qzDialog::Show(show);
}

bool qzProgressDialog::Update(int value, const qzString& message) {
    // The gauge runs one step ahead, so that it is full during the last step of the work.
    if (m_gauge && value >= 0 && value <= m_maximum)
        m_gauge->SetValue(std::min(value / m_factor + 1, m_gauge->GetRange()));
    if (!message.IsEmpty())
        m_message->SetLabel(message);
    UpdateTimes(value);

    if (value == m_maximum) {
        Finish(!message.IsEmpty());
        return true;
    }
    const qz::WindowWatch self(this);
    qzYield();
    return self && m_state != Cancelled;
}

void qzProgressDialog::UpdateTimes(int value) {
    if (!m_elapsed && !m_estimated && !m_remaining)
        return;

    const int elapsed = static_cast<int>(m_clock.Time() / 1000);
    SetTimeLabel(elapsed, m_elapsed);
    // Until some of the work is done, nothing can be estimated.
    if (value <= 0)
        return;
    const int estimated = std::max(qz::Truncate(double(elapsed) * m_maximum / value), elapsed);
    SetTimeLabel(estimated, m_estimated);
    SetTimeLabel(estimated - elapsed, m_remaining);
}

void qzProgressDialog::Finish(bool keepMessage) {
    m_state = Finished;
    if (HasFlag(qzPD_AUTO_HIDE)) {
        Hide();
        return;
    }

    if (m_cancelButton) {
        m_cancelButton->SetLabel(qzTranslate("Close"));
        m_cancelButton->Enable();
        m_cancelButton->SetFocus();
    } else {
        EnableCloseButton(true);
    }
    if (!keepMessage)
        m_message->SetLabel(qzTranslate("Done."));
    ShowModal();
}

void qzProgressDialog::Resume() {
    if (!m_cancelButton)
        return;
    m_state = Running;
    m_cancelButton->Enable();
}

void qzProgressDialog::OnCancel(qzCommandEvent& event) {
    if (m_state == Finished) {
        event.Skip();
    } else if (m_cancelButton) {
        m_state = Cancelled;
        m_cancelButton->Disable();
    }
}

void qzProgressDialog::OnClose(qzCloseEvent& event) {
    if (m_state == Finished)
        event.Skip();
    else if (m_state != Uncancellable)
        m_state = Cancelled;
    else if (event.CanVeto())
        event.Veto();
}
