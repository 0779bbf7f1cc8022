// FTP replies and listings through real loopback connections, arriving in pieces of random size,
// so that the readers meet every line and reply split at any point.

// Before the Windows headers, which would bring the older socket header.
#include <winsock2.h>

#include <qz/core/string_array.h>
#include <qz/net/ftp.h>
#include <qz/win32.h>

#include "support/fuzz.h"
#include "support/peer_thread.h"
#include "support/import_hook.h"
#include "support/loopback.h"

#include <algorithm>
#include <climits>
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

/// Listeners whose thread plays one case: it sends the control bytes to the first connection in
/// random pieces and half-closes it, then gives the data bytes to the first data connection and
/// nothing to later ones, until the client hangs up. Each case costs at most a few connections.
class PiecewisePeer {
public:
    PiecewisePeer() {
        constexpr WORD kVersion = MAKEWORD(2, 2);
        WSADATA started;
        if (::WSAStartup(kVersion, &started) != 0 || !m_connectHook.IsInstalled())
            std::abort();
        m_control = Listen(ms_controlPort);
        m_data = Listen(ms_dataPort);
    }

    unsigned short Port() const { return ms_controlPort; }

    /// Starts playing; Finish() waits for the end.
    void Play(const std::string& input) {
        // Connections of an earlier case that came after its end; the client has not yet started.
        for (const SOCKET listener : {m_control, m_data}) {
            while (Readable(listener, listener, 0) != INVALID_SOCKET)
                ::closesocket(::accept(listener, nullptr, nullptr));
        }
        m_random.seed(input.empty() ? 0 : static_cast<unsigned char>(input[0]));
        const std::string rest = input.empty() ? input : input.substr(1);
        m_controlBytes = rest.substr(0, rest.find(kDataStart));
        m_dataBytes = m_controlBytes.size() < rest.size() ? rest.substr(m_controlBytes.size() + 1)
                                                          : std::string();
        const std::string passive = "127,0,0,1," + std::to_string(ms_dataPort >> CHAR_BIT) + ',' +
                                    std::to_string(ms_dataPort & UCHAR_MAX);
        for (size_t at; (at = m_controlBytes.find(kPassiveAddress)) != std::string::npos;)
            m_controlBytes.replace(at, 1, passive);
        m_thread.Start(Run, this);
    }

    void Finish() { m_thread.Join(); }

private:
    /// A PASV reply may name any port of the loopback, where other programs listen.
    static int WINAPI ConnectOnlyHere(SOCKET socket, const sockaddr* address, int length) {
        const auto* peer = reinterpret_cast<const sockaddr_in*>(address);
        if (length < int(sizeof *peer) ||
            (peer->sin_port != ::htons(ms_controlPort) && peer->sin_port != ::htons(ms_dataPort))) {
            ::WSASetLastError(WSAECONNREFUSED);
            return SOCKET_ERROR;
        }
        return ::connect(socket, address, length);
    }

    static SOCKET Listen(unsigned short& port) {
        const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        if (listener == INVALID_SOCKET ||
            ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, SOMAXCONN) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port = ::ntohs(address.sin_port);
        return listener;
    }

    static DWORD WINAPI Run(void* self) {
        static_cast<PiecewisePeer*>(self)->Serve();
        return 0;
    }

    /// Which of the two sockets has something to read within the peer's patience, if either.
    static SOCKET Readable(SOCKET first, SOCKET second, long seconds = kPeerPatienceSeconds) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(first, &set);
        FD_SET(second, &set);
        timeval patience = {seconds, 0};
        if (::select(0, &set, nullptr, nullptr, &patience) < 1)
            return INVALID_SOCKET;
        return FD_ISSET(first, &set) ? first : second;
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
        if (Readable(m_control, m_control) == INVALID_SOCKET)
            return;
        const SOCKET control = ::accept(m_control, nullptr, nullptr);
        SendInPieces(control, m_controlBytes);
        ::shutdown(control, SD_SEND);
        bool dataGiven = false;
        for (char scratch[512];;) {
            const SOCKET ready = Readable(control, m_data);
            if (ready == INVALID_SOCKET)
                break;
            if (ready == control && ::recv(control, scratch, sizeof scratch, 0) <= 0)
                break;
            if (ready != m_data)
                continue;
            const SOCKET data = ::accept(m_data, nullptr, nullptr);
            if (!std::exchange(dataGiven, true))
                SendInPieces(data, m_dataBytes);
            ::closesocket(data);
        }
        ::closesocket(control);
    }

    static inline unsigned short ms_controlPort;
    static inline unsigned short ms_dataPort;

    const ImportHook m_connectHook{"qz24core.dll", "connect", ConnectOnlyHere};
    SOCKET m_control;
    SOCKET m_data;
    std::mt19937 m_random;
    std::string m_controlBytes;
    std::string m_dataBytes;
    qz::fuzz::PeerThread m_thread;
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
    // Making a client looks the host's name up, which can take longer than the peer waits.
    static qzFTP& ftp = *new qzFTP;
    ftp.SetTimeout(kClientTimeout);
    peer.Play(input);
    if (ftp.Connect(Loopback(peer.Port()))) {
        ftp.Pwd();
        qzArrayString names;
        ftp.GetList(names, qzEmptyString, true);
        ftp.Close();
    }
    peer.Finish();
}

} // namespace
