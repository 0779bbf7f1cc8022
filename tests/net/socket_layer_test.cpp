// Which thread the sockets' events belong to. Kept apart from the other socket tests, so that a
// worker thread here can be the first in the process to make a socket.

#include <qz/net/socket.h>
#include <qz/win32.h>

#include "support/loopback.h"
#include "support/pump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qz::test;

struct Heard : qzEvtHandler {
    Heard() { Connect(qzEVT_SOCKET, &Heard::OnSocket); }
    void OnSocket(qzSocketEvent& event) {
        trace += std::to_string(event.GetId()) + ':' + std::to_string(event.GetSocketEvent()) + ' ';
    }
    std::string trace;
};

DWORD WINAPI MakeASocketAndEnd(void*) {
    qzSocketClient client;
    qzIPV4address address;
    return address.Hostname("127.0.0.1") ? 0 : 1;
}

/// A server and a client on the loopback interface, made on this thread, hear their connection
/// and the client its input.
void ExpectSocketsToHearTheirEvents() {
    Heard heard;
    qzSocketServer server((Loopback()));
    ASSERT_TRUE(server.Ok());
    server.SetEventHandler(heard, 1);
    server.SetNotify(qzSOCKET_CONNECTION_FLAG);
    server.Notify(true);

    qzSocketClient client;
    client.SetEventHandler(heard, 2);
    client.SetNotify(qzSOCKET_CONNECTION_FLAG | qzSOCKET_INPUT_FLAG);
    client.Notify(true);
    ASSERT_TRUE(client.Connect(Loopback(LocalPort(server))));
    EXPECT_TRUE(WaitUntil([&] { return heard.trace.find("1:2") != std::string::npos; }))
        << heard.trace;

    qzSocketBase accepted;
    ASSERT_TRUE(server.AcceptWith(accepted));
    accepted.Write("x", 1);
    EXPECT_TRUE(WaitUntil([&] { return heard.trace.find("2:0") != std::string::npos; }))
        << heard.trace;
}

// The library starts without WinSock, which many programs never need, and the first socket loads
// it; that socket's thread, here a worker, takes nothing with it when it ends.
TEST(SocketLayer, WinSockWaitsForTheFirstSocketWhoseThreadTakesNoEventsWithItWhenItEnds) {
    EXPECT_EQ(::GetModuleHandleA("wsock32.dll"), nullptr);
    const HANDLE worker = ::CreateThread(nullptr, 0, MakeASocketAndEnd, nullptr, 0, nullptr);
    ASSERT_NE(worker, nullptr);
    ASSERT_EQ(::WaitForSingleObject(worker, 30'000), WAIT_OBJECT_0);
    DWORD result = 1;
    ::GetExitCodeThread(worker, &result);
    ::CloseHandle(worker);
    EXPECT_EQ(result, 0u);
    EXPECT_NE(::GetModuleHandleA("wsock32.dll"), nullptr);

    ExpectSocketsToHearTheirEvents();
}

BOOL CALLBACK CloseIfOwnedByTheProgram(HWND window, LPARAM) {
    if (reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(window, GWLP_HINSTANCE)) ==
        ::GetModuleHandleA(nullptr))
        ::SendMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// As a program does that closes each of its windows on the way out, or that counts them.
TEST(SocketLayer, SocketsHearTheirEventsAfterTheProgramHasClosedEveryWindowOfItsThread) {
    ::EnumThreadWindows(::GetCurrentThreadId(), CloseIfOwnedByTheProgram, 0);
    ExpectSocketsToHearTheirEvents();
}

} // namespace
