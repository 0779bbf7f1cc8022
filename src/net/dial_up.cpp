#include <qz/net/dial_up.h>

#include <qz/core/log.h>
#include <qz/core/string_array.h>
#include <qz/core/translate.h>
#include <qz/dialogs/choice_dialog.h>
#include <qz/windowing/app.h>

#include "net/dial_up_state.h"
#include "windowing/window_classes.h"
#include "windowing/window_private.h"

#include <ras.h>
#include <raserror.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <utility>
#include <vector>

const qzEventType qzEVT_DIALUP_CONNECTED = qzNewEventType();
const qzEventType qzEVT_DIALUP_DISCONNECTED = qzNewEventType();

using Manager = qzDialUpManagerMSW;

int Manager::ms_userSpecifiedOnlineStatus = kUnknown;
int Manager::ms_isConnected = kUnknown;
QZHRASCONN Manager::ms_hRasConnection = nullptr;
QZHWND Manager::ms_hwndRas = nullptr;
Manager* Manager::ms_dialer = nullptr;

namespace {

constexpr UINT kStatusChangedMessage = WM_USER + 10010;
constexpr UINT kDialProgressMessage = WM_USER + 10011;
constexpr unsigned kDefaultPollSeconds = 60;

std::vector<Manager*> managers;

// Counts the dials started, so that a report still queued from a cancelled dial is told apart
// from those of the dial started after it. The service's thread reads it.
std::atomic<unsigned> dialNumber{0};

// The records of the service's first version, which every later version still takes. The
// service reads their size member to learn which layout it was given.
#pragma pack(push, 4)
struct FirstConnection {
    DWORD dwSize;
    HRASCONN hrasconn;
    CHAR szEntryName[RAS_MaxEntryName + 1];
    CHAR szDeviceType[RAS_MaxDeviceType + 1];
    CHAR szDeviceName[RAS_MaxDeviceName + 1];
};
struct FirstEntryName {
    DWORD dwSize;
    CHAR szEntryName[RAS_MaxEntryName + 1];
};
struct FirstDialParameters {
    DWORD dwSize;
    CHAR szEntryName[RAS_MaxEntryName + 1];
    CHAR szPhoneNumber[RAS_MaxPhoneNumber + 1];
    CHAR szCallbackNumber[RAS_MaxCallbackNumber + 1];
    CHAR szUserName[UNLEN + 1];
    CHAR szPassword[PWLEN + 1];
    CHAR szDomain[DNLEN + 1];
};
#pragma pack(pop)
static_assert(sizeof(void*) != 4 || sizeof(FirstConnection) == 412);
static_assert(sizeof(FirstEntryName) == 264 && sizeof(FirstDialParameters) == 1052);

/// Calls one of the service's enumerations with more room until it is satisfied.
template <typename Record, typename Call>
DWORD Enumerate(std::vector<Record>& records, Call call) {
    for (records.resize(1);;) {
        records.front().dwSize = sizeof(Record);
        DWORD bytes = records.size() * sizeof(Record), count = 0;
        const DWORD error = call(records.data(), &bytes, &count);
        if (error != ERROR_BUFFER_TOO_SMALL) {
            records.resize(error ? 0 : std::min<size_t>(count, records.size()));
            return error;
        }
        records.resize(std::max<size_t>(records.size(), bytes / sizeof(Record)) + 1);
    }
}

std::vector<FirstConnection> ActiveConnections() {
    std::vector<FirstConnection> connections;
    const auto call = [](FirstConnection* records, DWORD* bytes, DWORD* count) {
        return Manager::ms_pfnRasEnumConnections(reinterpret_cast<RASCONNA*>(records), bytes,
                                                 count);
    };
    if (const DWORD error = Enumerate(connections, call))
        qzLogError(qzTranslate("Cannot find active dialup connection: %s"),
                   Manager::GetErrorString(error).c_str());
    return connections;
}

qzString ChooseEntry(const Manager& manager) {
    qzArrayString names;
    if (manager.GetISPNames(names) == 0) {
        qzLogError("%s", qzTranslate("Failed to connect: no ISP to dial."));
        return {};
    }
    if (names.GetCount() == 1)
        return names[0];
    return qzGetSingleChoice(qzTranslate("Choose ISP to dial"),
                             qzTranslate("Please choose which ISP do you want to connect to"),
                             names);
}

bool FillParameters(FirstDialParameters& parameters, const qzString& entry, const qzString& user,
                    const qzString& password) {
    parameters.dwSize = sizeof parameters;
    ::lstrcpynA(parameters.szEntryName, entry, sizeof parameters.szEntryName);
    // These select the phone-book entry's own, unless the stored login brings its own.
    parameters.szPhoneNumber[0] = parameters.szCallbackNumber[0] = '\0';
    ::lstrcpyA(parameters.szDomain, "*");
    if (user.IsEmpty() || password.IsEmpty()) {
        BOOL hasPassword = FALSE;
        if (Manager::ms_pfnRasGetEntryDialParams(
                nullptr, reinterpret_cast<RASDIALPARAMSA*>(&parameters), &hasPassword) != 0) {
            qzLogError("%s", qzTranslate("Failed to connect: missing username/password."));
            return false;
        }
    } else {
        ::lstrcpynA(parameters.szUserName, user, sizeof parameters.szUserName);
        ::lstrcpynA(parameters.szPassword, password, sizeof parameters.szPassword);
    }
    return true;
}

/// Runs on a thread of the service's. It must not wait for the window's thread, which may itself
/// be waiting for the service. What comes once the dial was cancelled belongs to that dial, and
/// must not reach one started next.
void WINAPI ReportProgress(UINT, RASCONNSTATE state, DWORD error) {
    if (const HWND window = Manager::ms_hwndRas; window && Manager::ms_dialer)
        ::PostMessageA(window, kDialProgressMessage, MAKEWPARAM(state, dialNumber.load()), error);
}

} // namespace

DWORD WINAPI Manager::State::WatchForChanges(void* argument) {
    const auto& state = *static_cast<State*>(argument);
    const HANDLE events[] = {state.changed, state.quit};
    while (::WaitForMultipleObjects(std::size(events), events, FALSE, INFINITE) == WAIT_OBJECT_0)
        ::PostMessageA(ms_hwndRas, kStatusChangedMessage, 0, reinterpret_cast<LPARAM>(argument));
    return 0;
}

LRESULT CALLBACK Manager::State::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    if (message == kDialProgressMessage) {
        if (ms_dialer && HIWORD(wParam) == LOWORD(dialNumber.load()))
            ms_dialer->OnDialProgress(LOWORD(wParam), static_cast<DWORD>(lParam));
        return 0;
    }
    if (message != kStatusChangedMessage)
        return ::DefWindowProcA(window, message, wParam, lParam);

    // The manager may have gone since the message was posted.
    const auto found = std::find_if(managers.begin(), managers.end(), [&](const Manager* manager) {
        return reinterpret_cast<LPARAM>(manager->m_state.get()) == lParam;
    });
    if (found != managers.end() && (*found)->m_state->paused)
        (*found)->m_state->changedWhilePaused = true;
    else if (found != managers.end())
        (*found)->CheckRasStatus();
    return 0;
}

bool Manager::State::CreateHiddenWindow() {
    if (!ms_hwndRas) {
        ms_hwndRas = ::CreateWindowExA(0, qz::kWindowClass.redrawing, nullptr, 0, 0, 0, 0, 0,
                                       nullptr, nullptr, qzGetInstance(), nullptr);
        qz::ExchangeProcedure(ms_hwndRas, WindowProc);
    }
    return ms_hwndRas != nullptr;
}

void Manager::State::StopThread() {
    if (thread) {
        ::SetEvent(quit);
        ::WaitForSingleObject(thread, INFINITE);
    }
    thread.Reset();
    changed.Reset();
    quit.Reset();
}

qzDialUpManager* qzDialUpManager::Create() {
    return new qzDialUpManagerMSW;
}

Manager::qzDialUpManagerMSW() : m_state(std::make_unique<State>(*this)) {
    managers.push_back(this);
    if (LoadService())
        Manager::EnableAutoCheckOnlineStatus();
}

Manager::~qzDialUpManagerMSW() {
    m_state->StopThread();
    if (ms_dialer == this)
        ms_dialer = nullptr;
    managers.erase(std::find(managers.begin(), managers.end(), this));
    if (managers.empty() && ms_hwndRas)
        ::DestroyWindow(std::exchange(ms_hwndRas, nullptr));
}

bool Manager::IsOk() const {
    return m_state->library.IsLoaded();
}

qzString Manager::GetErrorString(QZDWORD error) {
    char text[512] = "";
    const DWORD failure = ms_pfnRasGetErrorString(error, text, sizeof text);
    if (failure == ERROR_INVALID_PARAMETER)
        return qzSysErrorMsg(error);
    if (failure) {
        qzLogSysError(failure, "%s", qzTranslate("Failed to retrieve text of RAS error message"));
        return qzString::Format(qzTranslate("unknown error (error code %08x)."), unsigned(error));
    }
    // It goes into the middle of a sentence.
    const qzString sentence = text;
    return sentence.Left(1).Lower() + sentence.Mid(1);
}

QZHRASCONN Manager::FindActiveConnection() {
    const auto connections = ActiveConnections();
    if (connections.size() > 1)
        qzLogWarning(
            "%s", qzTranslate("Several active dialup connections found, choosing one randomly."));
    return connections.empty() ? nullptr : connections.front().hrasconn;
}

void Manager::NotifyApp(bool connected, bool own) {
    qzDialUpEvent event(connected, own);
    if (qzTheApp)
        qzTheApp->ProcessEvent(event);
}

void Manager::CheckRasStatus() {
    const int connected = FindActiveConnection() != nullptr;
    const int before = std::exchange(ms_isConnected, connected);
    if (before != kUnknown && before != connected)
        NotifyApp(connected, false);
}

size_t Manager::GetISPNames(qzArrayString& names) const {
    if (!IsOk())
        return 0;
    std::vector<FirstEntryName> entries;
    const auto call = [](FirstEntryName* records, DWORD* bytes, DWORD* count) {
        return ms_pfnRasEnumEntries(nullptr, nullptr, reinterpret_cast<RASENTRYNAMEA*>(records),
                                    bytes, count);
    };
    if (const DWORD error = Enumerate(entries, call)) {
        qzLogError(qzTranslate("Failed to get ISP names: %s"), GetErrorString(error).c_str());
        return 0;
    }
    names.Empty();
    for (const FirstEntryName& entry : entries)
        names.Add(entry.szEntryName);
    return entries.size();
}

bool Manager::HoldsConnection() {
    if (!ms_hRasConnection || ms_dialer)
        return ms_hRasConnection != nullptr;
    for (const FirstConnection& connection : ActiveConnections()) {
        if (connection.hrasconn == ms_hRasConnection)
            return true;
    }
    DropConnection();
    return false;
}

void Manager::DropConnection() {
    ms_dialer = nullptr;
    if (const HRASCONN connection = std::exchange(ms_hRasConnection, nullptr))
        ms_pfnRasHangUp(connection);
}

bool Manager::Dial(const qzString& isp, const qzString& user, const qzString& password,
                   bool async) {
    if (!IsOk() || (async && !State::CreateHiddenWindow()))
        return false;
    if (HoldsConnection())
        return true;
    const qzString entry = isp.IsEmpty() ? ChooseEntry(*this) : isp;
    FirstDialParameters parameters = {};
    if (entry.IsEmpty() || !FillParameters(parameters, entry, user, password))
        return false;

    ms_dialer = this;
    ++dialNumber;
    void* const notifier = async ? reinterpret_cast<void*>(ReportProgress) : nullptr;
    if (const DWORD error =
            ms_pfnRasDial(nullptr, nullptr, reinterpret_cast<RASDIALPARAMSA*>(&parameters), 0,
                          notifier, &ms_hRasConnection)) {
        qzLogError(qzTranslate("Failed to %s dialup connection: %s"),
                   qzTranslate(async ? "initiate" : "establish"), GetErrorString(error).c_str());
        DropConnection();
        return false;
    }
    if (!async) {
        ms_isConnected = true;
        ms_dialer = nullptr;
    }
    return true;
}

void Manager::OnDialProgress(int state, QZDWORD error) {
    if (ms_dialer && error) {
        qzLogError(qzTranslate("Failed to establish dialup connection: %s"),
                   GetErrorString(error).c_str());
        DropConnection();
        NotifyApp(false, true);
    } else if (ms_dialer && state == RASCS_Connected) {
        ms_isConnected = true;
        ms_dialer = nullptr;
        NotifyApp(true, true);
    }
}

bool Manager::CancelDialing() {
    return std::exchange(ms_dialer, nullptr) && HangUp();
}

bool Manager::HangUp() {
    if (!IsOk())
        return false;
    // A handle that failed to end is not tried again, as it may have outlived its connection:
    // the next attempt asks the service what is active.
    HRASCONN connection = std::exchange(ms_hRasConnection, nullptr);
    if (!connection)
        connection = FindActiveConnection();
    if (!connection) {
        qzLogError("%s", qzTranslate("Cannot hang up - no active dialup connection."));
        return false;
    }
    if (const DWORD error = ms_pfnRasHangUp(connection)) {
        qzLogError(qzTranslate("Failed to terminate the dialup connection: %s"),
                   GetErrorString(error).c_str());
        return false;
    }
    ms_dialer = nullptr;
    ms_isConnected = false;
    return true;
}

bool Manager::IsAlwaysOnline() const {
    const qzDynamicLibrary library("WININET");
    decltype(InternetGetConnectedState)* getState;
    DWORD flags = 0;
    return qz::FindExport(library.GetHandle(), "InternetGetConnectedState", getState) &&
           getState(&flags, 0) && flags & (INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_PROXY);
}

bool Manager::IsOnline() const {
    if (!IsOk())
        return false;
    return ms_userSpecifiedOnlineStatus != kUnknown ? ms_userSpecifiedOnlineStatus != 0
                                                    : FindActiveConnection() != nullptr;
}

void Manager::SetOnlineStatus(bool online) {
    if (IsOk())
        ms_userSpecifiedOnlineStatus = online;
}

bool Manager::StartNotifications() {
    State& state = *m_state;
    state.paused = false;
    if (state.thread)
        return !std::exchange(state.changedWhilePaused, false) || ::SetEvent(state.changed);

    state.changed.Reset(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
    state.quit.Reset(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
    if (state.changed && state.quit && State::CreateHiddenWindow())
        state.thread.Reset(::CreateThread(nullptr, 0, State::WatchForChanges, &state, 0, nullptr));
    const auto everyConnection = static_cast<HRASCONN>(INVALID_HANDLE_VALUE);
    return state.thread &&
           ms_pfnRasConnectionNotification(everyConnection, state.changed,
                                           RASCN_Connection | RASCN_Disconnection) == 0;
}

bool Manager::EnableAutoCheckOnlineStatus(unsigned seconds) {
    if (!IsOk())
        return false;
    m_state->timer.Stop();
    if (ms_pfnRasConnectionNotification && StartNotifications())
        return true;
    m_state->StopThread();
    constexpr unsigned kMostSeconds = INT_MAX / 1000;
    m_state->timer.Start(std::min(seconds ? seconds : kDefaultPollSeconds, kMostSeconds) * 1000);
    return true;
}

void Manager::DisableAutoCheckOnlineStatus() {
    m_state->paused = true;
    m_state->timer.Stop();
}
