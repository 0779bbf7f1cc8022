#pragma once

#include <qz/core/dynamic_library.h>
#include <qz/net/dial_up.h>
#include <qz/system/timer.h>

#include "core/handles.h"
#include "core/system_library.h"

struct qzDialUpManagerMSW::State {
    class RasTimer : public qzTimer {
    public:
        explicit RasTimer(qzDialUpManagerMSW& manager) : m_manager(manager) {}
        void Notify() override { m_manager.CheckRasStatus(); }

    private:
        qzDialUpManagerMSW& m_manager;
    };

    explicit State(qzDialUpManagerMSW& manager) : timer(manager) {}
    ~State() { StopThread(); }

    static DWORD WINAPI WatchForChanges(void* state);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static bool CreateHiddenWindow();
    void StopThread();

    qzDynamicLibrary library;
    RasTimer timer;
    qz::UniqueHandle thread;
    qz::UniqueHandle changed;
    qz::UniqueHandle quit;
    bool paused = false;
    bool changedWhilePaused = false;
};
