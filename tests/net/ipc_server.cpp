// The other process of the conversation tests.
// usage: ipc_server tcp|dde SERVICE

#include <qz/net/dde.h>
#include <qz/net/tcp_ipc.h>

#include "support/crash_handler.h"
#include "support/library.h"
#include "support/pump.h"

#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace {

bool done = false;
/// Advice that waits for the command's transaction to end.
std::function<void()> pendingAdvice;

/// Keeps what it is told, and tells it back as the item "log".
template <typename Base>
class Diary : public Base {
    bool OnExecute(const qzString& topic, char* data, int size, qzIPCFormat) override {
        const std::string command = data;
        m_log += std::string(topic) + ':' + command + '/' + std::to_string(size) + ' ';
        if (command == "advise" && m_advising)
            AdviseOfValue();
        done = command == "quit";
        return true;
    }

    bool OnPoke(const qzString&, const qzString&, char* data, int size, qzIPCFormat) override {
        m_value.assign(data, size);
        return true;
    }

    char* OnRequest(const qzString&, const qzString& item, int* size, qzIPCFormat) override {
        if (item == "value")
            *size = m_value.size();
        return item == "log" ? m_log.data() : item == "value" ? m_value.data() : nullptr;
    }

    bool OnStartAdvise(const qzString&, const qzString& item) override {
        return m_advising = item == "value";
    }

    bool OnStopAdvise(const qzString&, const qzString&) override {
        m_advising = false;
        return true;
    }

    // Wine's DDE client ends an execute transaction at advice that comes before the command's
    // acknowledgement, and takes that acknowledgement for the answer to its next transaction: so
    // a DDE server advises once the transaction of the command is over. A TCP one does so at once.
    void AdviseOfValue() {
        const auto advise = [this] { this->Advise("value", m_value.data(), m_value.size()); };
        if constexpr (std::is_same_v<Base, qzDDEConnection>)
            pendingAdvice = advise;
        else
            advise();
    }

    std::string m_log;
    std::string m_value;
    bool m_advising = false;
};

template <typename ServerBase, typename Connection>
int Serve(const char* service) {
    struct Server : ServerBase {
        qzConnectionBase* OnAcceptConnection(const qzString& topic) override {
            return topic == "diary" ? new Diary<Connection> : nullptr;
        }
    } server;
    if (!server.Create(service))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    const auto finished = [] {
        if (pendingAdvice)
            std::exchange(pendingAdvice, nullptr)();
        return done;
    };
    return qz::test::WaitUntil(finished, 100'000) ? 0 : 2;
}

} // namespace

int main(int, char** argv) {
    qz::test::InstallCrashHandler();
    const qz::test::StartedLibrary library;
    return qzString(argv[1]) == "tcp" ? Serve<qzTCPServer, qzTCPConnection>(argv[2])
                                      : Serve<qzDDEServer, qzDDEConnection>(argv[2]);
}
