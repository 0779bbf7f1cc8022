// FTP replies and listings through real loopback connections, arriving in pieces of random size,
// so that the readers meet every line and reply split at any point.

// Before the Windows headers, which would bring the older socket header.
#include <winsock2.h>

#include <qz/core/string_array.h>
#include <qz/net/ftp.h>
#include <qz/win32.h>

#include "support/fuzz.h"
#include "support/import_hook.h"
#include "support/loopback.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>

namespace {

using namespace qz::test;
using qz::fuzz::Seeds;

/// In the control bytes, the address of the peer's listener in a PASV reply.
constexpr char kPassiveAddress = '\x1F';
/// Between the control bytes and those of the first data connection.
constexpr char kDataStart = '\x1E';
constexpr unsigned kLongestPiece = 64;
/// How long the peer waits for the client's next step before it gives the case up.
constexpr long kPeerPatienceSeconds = 3;
constexpr long kClientTimeout = 3;

/// A listener whose thread plays one case: it sends the control bytes to the first connection in
/// random pieces and half-closes it, then gives the data bytes to the first data connection and
/// nothing to later ones, until the client hangs up. Each case costs at most a few connections.
class PiecewisePeer {
public:
    PiecewisePeer() {
        constexpr WORD kVersion = MAKEWORD(2, 2);
        WSADATA started;
        if (::WSAStartup(kVersion, &started) != 0)
            std::abort();
        m_listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        if (m_listener == INVALID_SOCKET ||
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, SOMAXCONN) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ms_port = ::ntohs(address.sin_port);
        if (!m_connectHook.IsInstalled())
            std::abort();
    }

    unsigned short Port() const { return m_port; }

    /// A PASV reply may name any port of the loopback, where other programs listen.
    static int WINAPI ConnectOnlyHere(SOCKET socket, const sockaddr* address, int length) {
        const auto* peer = reinterpret_cast<const sockaddr_in*>(address);
        if (length < int(sizeof *peer) || peer->sin_port != ::htons(ms_port)) {
            ::WSASetLastError(WSAECONNREFUSED);
            return SOCKET_ERROR;
        }
        return ::connect(socket, address, length);
    }

    /// Starts playing; Finish() waits for the end.
    void Play(const std::string& input) {
        m_random.seed(input.empty() ? 0 : static_cast<unsigned char>(input[0]));
        const std::string rest = input.empty() ? input : input.substr(1);
        m_control = rest.substr(0, rest.find(kDataStart));
        m_data = m_control.size() < rest.size() ? rest.substr(m_control.size() + 1) : "";
        const std::string passive =
            "127,0,0,1," + std::to_string(m_port >> 8) + ',' + std::to_string(m_port & 0xFF);
        for (size_t at; (at = m_control.find(kPassiveAddress)) != std::string::npos;)
            m_control.replace(at, 1, passive);
        m_thread = ::CreateThread(nullptr, 0, Run, this, 0, nullptr);
        if (!m_thread)
            std::abort();
    }

    void Finish() {
        ::WaitForSingleObject(m_thread, INFINITE);
        ::CloseHandle(m_thread);
    }

private:
    static DWORD WINAPI Run(void* self) {
        static_cast<PiecewisePeer*>(self)->Serve();
        return 0;
    }

    bool Readable(SOCKET socket) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(socket, &set);
        timeval patience = {kPeerPatienceSeconds, 0};
        return ::select(0, &set, nullptr, nullptr, &patience) == 1;
    }

    void SendInPieces(SOCKET socket, const std::string& bytes) {
        for (size_t at = 0; at < bytes.size();) {
            const int size = static_cast<int>(
                std::min<size_t>(bytes.size() - at, 1 + m_random() % kLongestPiece));
            if (::send(socket, bytes.data() + at, size, 0) != size)
                return;
            at += size;
            ::SwitchToThread();
        }
    }

    void Serve() {
        if (!Readable(m_listener))
            return;
        const SOCKET control = ::accept(m_listener, nullptr, nullptr);
        SendInPieces(control, m_control);
        ::shutdown(control, SD_SEND);
        bool dataGiven = false;
        for (char scratch[512];;) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(control, &set);
            FD_SET(m_listener, &set);
            timeval patience = {kPeerPatienceSeconds, 0};
            if (::select(0, &set, nullptr, nullptr, &patience) < 1)
                break;
            if (FD_ISSET(m_listener, &set)) {
                const SOCKET data = ::accept(m_listener, nullptr, nullptr);
                if (!std::exchange(dataGiven, true))
                    SendInPieces(data, m_data);
                ::closesocket(data);
            }
            if (FD_ISSET(control, &set) && ::recv(control, scratch, sizeof scratch, 0) <= 0)
                break;
        }
        ::closesocket(control);
    }

    static inline unsigned short ms_port;

    SOCKET m_listener;
    unsigned short m_port;
    const ImportHook m_connectHook{"qz24core.dll", "connect", ConnectOnlyHere};
    std::mt19937 m_random;
    std::string m_control;
    std::string m_data;
    HANDLE m_thread = nullptr;
};

Seeds FtpPieceSeeds() {
    return {"\x07"
            "220-Hello\r\n more\r\n220 Ready\r\n331 More\r\n230 In\r\n"
            "257-\"/a\"\"b\"\r\n257 is it\r\n227 Passive (\x1F)\r\n150 Listing\r\n226 Done\r\n"
            "221 Bye\r\n\x1E"
            "f\r\ng h\r\n-rw 1 me us 77 Jan 1 2001 f\r\nunfinished",
            "\x01"
            "220 Hi\r\n230 In\r\n257 \"/\"\r\n227 (\x1F)\r\n150 Here\r\n226 Done\r\n\x1E" +
                std::string(9000, 'x') + "\r\n"};
}

QZ_FUZZ_TARGET(FtpRepliesInPieces, FtpPieceSeeds) {
    static PiecewisePeer& peer = *new PiecewisePeer;
    peer.Play(input);
    {
        qzFTP ftp;
        ftp.SetTimeout(kClientTimeout);
        if (ftp.Connect(Loopback(peer.Port()))) {
            ftp.Pwd();
            qzArrayString names;
            ftp.GetList(names, qzEmptyString, true);
        }
    }
    peer.Finish();
}

} // namespace
