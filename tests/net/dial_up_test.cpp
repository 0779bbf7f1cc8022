// The dial-up manager against a stand-in for the Remote Access Service.

#include <qz/core/string_array.h>
#include <qz/net/dial_up.h>

#include "support/log_capture.h"
#include "support/pump.h"
#include "support/scoped_app.h"

#include <gtest/gtest.h>

#include <cstddef>

#include <ras.h>
#include <raserror.h>

namespace {

using namespace qz::test;
using Manager = qzDialUpManagerMSW;

struct Service {
    std::vector<std::string> entries = {"Home", "Work"};
    bool connected = false;
    DWORD dialError = 0;
    DWORD hangUpError = 0;
    std::string dialled;
    std::string callback;
    RASDIALFUNC notifier = nullptr;
    HANDLE changed = nullptr;
} service;

const auto kConnection = reinterpret_cast<HRASCONN>(&service);

// The service of the first version knows only its own records, and later versions still take
// them: they end where later versions add their fields.
constexpr DWORD kFirstConnectionSize = (offsetof(RASCONNA, szPhonebook) + 3) & ~3u;
constexpr DWORD kFirstEntryNameSize = offsetof(RASENTRYNAMEA, dwFlags);
constexpr DWORD kFirstDialParametersSize = offsetof(RASDIALPARAMSA, dwSubEntry);

DWORD WINAPI Dial(void*, const char*, RASDIALPARAMSA* parameters, DWORD, void* notifier,
                  HRASCONN* connection) {
    if (parameters->dwSize != kFirstDialParametersSize)
        return ERROR_INVALID_SIZE;
    service.dialled += std::string(parameters->szEntryName) + '/' + parameters->szUserName + ' ';
    service.callback = parameters->szCallbackNumber;
    service.notifier = reinterpret_cast<RASDIALFUNC>(notifier);
    service.connected = !service.dialError && !notifier;
    *connection = kConnection;
    return service.dialError;
}

DWORD WINAPI HangUp(HRASCONN) {
    service.connected = service.connected && service.hangUpError;
    return service.hangUpError;
}

DWORD WINAPI EnumConnections(RASCONNA* connections, DWORD*, DWORD* count) {
    if (connections->dwSize != kFirstConnectionSize)
        return ERROR_INVALID_SIZE;
    connections->hrasconn = kConnection;
    *count = service.connected;
    return 0;
}

DWORD WINAPI EnumEntries(const char*, const char*, RASENTRYNAMEA* names, DWORD* size,
                         DWORD* count) {
    if (names->dwSize != kFirstEntryNameSize)
        return ERROR_INVALID_SIZE;
    *count = service.entries.size();
    if (std::exchange(*size, *count * kFirstEntryNameSize) < *count * kFirstEntryNameSize)
        return ERROR_BUFFER_TOO_SMALL;
    auto* record = reinterpret_cast<char*>(names);
    for (const std::string& entry : service.entries) {
        ::lstrcpyA(reinterpret_cast<RASENTRYNAMEA*>(record)->szEntryName, entry.c_str());
        record += kFirstEntryNameSize;
    }
    return 0;
}

DWORD WINAPI GetStoredLogin(const char*, RASDIALPARAMSA* parameters, BOOL*) {
    if (parameters->dwSize != kFirstDialParametersSize)
        return ERROR_INVALID_SIZE;
    ::lstrcpyA(parameters->szUserName, "stored");
    ::lstrcpyA(parameters->szCallbackNumber, "5550100");
    return 0;
}

DWORD WINAPI GetErrorString(UINT, char* text, DWORD) {
    ::lstrcpyA(text, "No carrier");
    return 0;
}

DWORD WINAPI Subscribe(HRASCONN, HANDLE event, DWORD) {
    service.changed = event;
    return 0;
}

class DialUp : public testing::Test {
protected:
    struct App : ScopedApp {
        void OnDialUp(qzDialUpEvent& event) {
            trace += std::string(event.IsOwnEvent() ? "own " : "") +
                     (event.IsConnectedEvent() ? "up;" : "down;");
        }
        std::string trace;
    };

    /// Starts in polling mode.
    DialUp() {
        service = {};
        Manager::ms_isConnected = Manager::kUnknown;
        Manager::ms_hRasConnection = nullptr;
        Manager::ms_pfnRasDial = Dial;
        Manager::ms_pfnRasHangUp = HangUp;
        Manager::ms_pfnRasEnumConnections = EnumConnections;
        Manager::ms_pfnRasEnumEntries = EnumEntries;
        Manager::ms_pfnRasGetEntryDialParams = GetStoredLogin;
        Manager::ms_pfnRasGetErrorString = GetErrorString;
        Manager::ms_pfnRasConnectionNotification = nullptr;
        manager->EnableAutoCheckOnlineStatus(1);
        app.Connect(qzEVT_DIALUP_CONNECTED, &App::OnDialUp);
        app.Connect(qzEVT_DIALUP_DISCONNECTED, &App::OnDialUp);
    }

    testing::AssertionResult Sees(const std::string& expected) {
        const bool seen = WaitUntil([&] { return app.trace == expected; });
        return testing::AssertionResult(seen) << std::exchange(app.trace, "");
    }

    App app;
    LogCapture log;
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();
};

TEST_F(DialUp, SynchronousDialAndHangUp) {
    ASSERT_TRUE(manager->Dial("Work", "me", "secret", false));
    EXPECT_TRUE(manager->IsOnline() && !manager->IsDialing());
    EXPECT_EQ(service.callback, "");
    EXPECT_TRUE(manager->Dial("Home", "", "", false));
    service.connected = false;
    EXPECT_TRUE(manager->Dial("Home", "me", "", false));
    EXPECT_EQ(service.dialled, "Work/me Home/stored ");
    EXPECT_EQ(service.callback, "5550100");

    service.hangUpError = ERROR_NO_CARRIER;
    EXPECT_FALSE(manager->HangUp());
    EXPECT_EQ(log.Text(), "Failed to terminate the dialup connection: no carrier");
    service.hangUpError = 0;
    EXPECT_TRUE(manager->HangUp());
    EXPECT_FALSE(manager->HangUp());
    manager->CheckRasStatus();
    EXPECT_EQ(app.trace, "");

    service.dialError = ERROR_NO_CARRIER;
    EXPECT_FALSE(manager->Dial("Work", "", "", false));
    EXPECT_TRUE(log.Contains("Failed to establish dialup connection: no carrier"));
}

TEST_F(DialUp, ConnectionThatFailedToEndIsForgotten) {
    ASSERT_TRUE(manager->Dial("Work", "me", "secret", false));
    // The line went down by itself, and its handle is no longer valid.
    service.connected = false;
    service.hangUpError = ERROR_INVALID_HANDLE;
    EXPECT_FALSE(manager->HangUp());
    service.hangUpError = 0;
    EXPECT_FALSE(manager->HangUp());
    EXPECT_TRUE(log.Contains("Cannot hang up - no active dialup connection."));
}

TEST_F(DialUp, EntryIsTheOnlyOneOrTheUsersChoice) {
    qzArrayString names;
    ASSERT_EQ(manager->GetISPNames(names), 2u);
    EXPECT_EQ(names[1], "Work");
    {
        const DialogAnswer cancel(qzID_CANCEL);
        EXPECT_FALSE(manager->Dial("", "", "", false));
    }
    service.entries = {};
    EXPECT_FALSE(manager->Dial("", "", "", false));
    EXPECT_EQ(log.Text(), "Failed to connect: no ISP to dial.");
    service.entries = {"Only"};
    EXPECT_TRUE(manager->Dial("", "", "", false));
    EXPECT_EQ(service.dialled, "Only/stored ");
}

TEST_F(DialUp, AsynchronousDialReportsItsOutcome) {
    ASSERT_TRUE(manager->Dial("Home"));
    service.notifier(0, RASCS_OpenPort, 0);
    service.notifier(0, RASCS_Disconnected, ERROR_NO_CARRIER);
    EXPECT_TRUE(Sees("own down;"));

    ASSERT_TRUE(manager->Dial("Home"));
    EXPECT_TRUE(manager->CancelDialing());
    EXPECT_FALSE(manager->CancelDialing());

    ASSERT_TRUE(manager->Dial("Home"));
    EXPECT_TRUE(manager->IsDialing());
    service.notifier(0, RASCS_Connected, 0);
    EXPECT_TRUE(Sees("own up;"));
    EXPECT_FALSE(manager->IsDialing());
}

TEST_F(DialUp, EndOfACancelledDialDoesNotEndTheNext) {
    ASSERT_TRUE(manager->Dial("Home"));
    EXPECT_TRUE(manager->CancelDialing());
    service.notifier(0, RASCS_Disconnected, ERROR_USER_DISCONNECTION);
    ASSERT_TRUE(manager->Dial("Home"));
    service.notifier(0, RASCS_Connected, 0);
    EXPECT_TRUE(Sees("own up;"));

    // The failure was reported before the cancel, and is still queued when the next dial starts.
    manager->HangUp();
    ASSERT_TRUE(manager->Dial("Home"));
    service.notifier(0, RASCS_Disconnected, ERROR_NO_CARRIER);
    EXPECT_TRUE(manager->CancelDialing());
    ASSERT_TRUE(manager->Dial("Home"));
    service.notifier(0, RASCS_Connected, 0);
    EXPECT_TRUE(Sees("own up;"));
}

TEST_F(DialUp, ChangesAreNoticedByPollingAndByNotification) {
    manager->CheckRasStatus();
    service.connected = true;
    EXPECT_TRUE(Sees("up;"));

    Manager::ms_pfnRasConnectionNotification = Subscribe;
    ASSERT_TRUE(manager->EnableAutoCheckOnlineStatus());
    manager->DisableAutoCheckOnlineStatus();
    service.connected = false;
    ::SetEvent(service.changed);
    EXPECT_FALSE(WaitUntil([&] { return !app.trace.empty(); }, 300));
    manager->EnableAutoCheckOnlineStatus();
    EXPECT_TRUE(Sees("down;"));
}

TEST_F(DialUp, LaterManagerStartsAfresh) {
    ASSERT_TRUE(manager->Dial("Home"));
    manager.reset();
    const std::unique_ptr<qzDialUpManager> later(qzDialUpManager::Create());
    EXPECT_TRUE(later->IsOk());
    EXPECT_FALSE(later->IsDialing());
    EXPECT_NE(Manager::ms_pfnRasDial, Dial);
}

} // namespace
