#pragma once

#include <qz/system/timer.h>
#include <qz/windowing/dialog.h>

#include <memory>

class qzButton;
class qzGauge95;
class qzStaticText;

/// A Cancel button. Without it the dialog cannot be closed before the task is done.
constexpr int qzPD_CAN_ABORT = 0x01;
/// Disables every other top-level window instead of only the parent's.
constexpr int qzPD_APP_MODAL = 0x02;
/// The dialog disappears at the maximum instead of waiting for the user.
constexpr int qzPD_AUTO_HIDE = 0x04;
constexpr int qzPD_ELAPSED_TIME = 0x08;
constexpr int qzPD_ESTIMATED_TIME = 0x10;
constexpr int qzPD_REMAINING_TIME = 0x40;

/// Shows how far a long task on the main thread has come. It appears, painted, when it is
/// constructed, without running any of the program's events, and other windows are disabled until
/// it is hidden or deleted.
class QZ_API qzProgressDialog : public qzDialog {
    QZ_CLASS(qzProgressDialog)
    QZ_HAS_EVENT_TABLE

public:
    /// There is a gauge only if the maximum is above 0.
    qzProgressDialog(const qzString& title, const qzString& message, int maximum = 100,
                     qzWindow* parent = nullptr, int style = qzPD_APP_MODAL | qzPD_AUTO_HIDE);
    ~qzProgressDialog() override;

    /// False once the user has asked to stop. An empty message keeps the present one. It yields, so
    /// event handlers run inside it; at the maximum it waits for the user, unless the style has
    /// qzPD_AUTO_HIDE. The elapsed time counts from the construction whatever the value; the
    /// estimates wait for a value above 0.
    bool Update(int value, const qzString& message = {});
    void Update() override { qzDialog::Update(); }

    /// Takes the user's request to stop back.
    void Resume();

    bool Show(bool show = true) override;

    void OnCancel(qzCommandEvent& event);
    void OnClose(qzCloseEvent& event);

private:
    enum State { Uncancellable = -1, Cancelled, Running, Finished };

    void CreateControls(const qzString& message);
    void CreateGauge(qzWindow** above);
    int CreateTimeRows(qzWindow** above);
    qzStaticText* CreateLabel(const qzString& caption, qzWindow** above);
    void CreateCancelButton();
    void DisableOtherWindows();
    void ReenableOtherWindows();
    void UpdateTimes(int value);
    void PaintNow();
    void Finish(bool keepMessage);

    qzGauge95* m_gauge = nullptr;
    qzStaticText* m_message = nullptr;
    qzStaticText* m_elapsed = nullptr;
    qzStaticText* m_estimated = nullptr;
    qzStaticText* m_remaining = nullptr;
    /// Runs from when the time rows were made. The time of day would jump when the clock is set.
    qzStopWatch m_clock;
    /// The parent's topmost ancestor, for as long as this dialog keeps it disabled.
    qzWindow* m_parentTop = nullptr;
    State m_state;
    qzButton* m_cancelButton = nullptr;
    int m_maximum;
    /// What values are divided by to fit the sixteen bits of the native gauge.
    int m_factor;
    std::unique_ptr<qzWindowDisabler> m_windowDisabler;
};
