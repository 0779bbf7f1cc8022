#include <qz/core/string_array.h>
#include <qz/net/ftp.h>
#include <qz/net/http.h>
#include <qz/net/tcp_ipc.h>
#include <qz/net/url.h>

#include "support/fuzz.h"
#include "support/import_hook.h"
#include "support/loopback.h"
#include "support/pump.h"
#include "support/streams.h"

#include <memory>

namespace {

using namespace std::string_literals;
using namespace qz::test;
using qz::fuzz::Seeds;

/// For a scope, every connection that the library makes succeeds without touching the network,
/// takes whatever is sent, and gets the next of the given bytes until they run out. A real
/// connection for each case would use up the machine's ports.
class CannedPeer {
public:
    explicit CannedPeer(std::string_view bytes) {
        ms_bytes = bytes;
        for (const ImportHook& hook : m_hooks) {
            if (!hook.IsInstalled())
                std::abort();
        }
    }

private:
    static int WINAPI Connect(SOCKET, const sockaddr*, int) { return 0; }
    static int WINAPI Send(SOCKET, const char*, int size, int) { return size; }
    static int WINAPI Select(int, fd_set*, fd_set*, fd_set* refused, timeval*) {
        refused->fd_count = 0;
        return 1;
    }
    static int WINAPI Control(SOCKET, long, u_long* waiting) {
        *waiting = ms_bytes.size();
        return 0;
    }
    /// Stops at each byte 0x1E, which ends one connection's data.
    static int WINAPI Receive(SOCKET, char* buffer, int size, int) {
        const size_t count = ms_bytes.substr(0, ms_bytes.find('\x1E')).copy(buffer, size);
        ms_bytes.remove_prefix(count == 0 && !ms_bytes.empty() ? 1 : count);
        return static_cast<int>(count);
    }

    static inline std::string_view ms_bytes;
    static constexpr char kLibrary[] = "qz24core.dll";
    ImportHook m_hooks[5] = {{kLibrary, "connect", Connect},
                             {kLibrary, "send", Send},
                             {kLibrary, "select", Select},
                             {kLibrary, "ioctlsocket", Control},
                             {kLibrary, "recv", Receive}};
};

void Drain(qzInputStream* stream) {
    if (const std::unique_ptr<qzInputStream> owner{stream})
        ReadRest(*stream, 7);
}

Seeds UrlSeeds() {
    return {"http://host:81/a b?c=%41#d", "ftp://user:password@host:21/pub/f.txt", "file:c:/x%2"};
}

QZ_FUZZ_TARGET(Url, UrlSeeds) {
    const qzString text(input);
    const qzURL url(text);
    if (qzURL::ConvertFromURI(qzURL::ConvertToValidURI(text)) != text)
        std::abort();
    qzURL::ConvertFromURI(text);
}

Seeds HttpSeeds() {
    return {"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5\r\n\r\nhello",
            "HTTP/1.1 302 Moved\nLocation: /x\n folded\n\nbody", "no status\r\nline"};
}

QZ_FUZZ_TARGET(HttpResponse, HttpSeeds) {
    const CannedPeer peer(input);
    qzHTTP http;
    http.Connect(Loopback(80));
    Drain(http.GetInputStream("/"));
    http.GetContentType();
}

Seeds FtpSeeds() {
    const std::string passive = "227 Passive (127,0,0,1,4,1)\r\n";
    return {"220-Hello\r\n220 Ready\r\n331 More\r\n230 In\r\n257 \"/a\"\"b\"\r\n200 Type\r\n" +
            passive + "150 Sending f (4 bytes)\r\ndata\x1E" + "226 Done\r\n" + passive +
            "150 Listing\r\nf\r\n\x1E" + "226 Done\r\n213 x\r\n" + passive +
            "150 Listing\r\n-rw 1 me us 77 Jan 1 2001 f\r\n\x1E" + "226 Done\r\n221 Bye\r\n"};
}

QZ_FUZZ_TARGET(FtpReplies, FtpSeeds) {
    // Making a client looks the host's name up.
    static qzFTP& ftp = *new qzFTP;
    const CannedPeer peer(input);
    ftp.Connect(Loopback(21));
    ftp.Pwd();
    Drain(ftp.GetInputStream("f"));
    ftp.GetFileSize("f");
    ftp.Close();
}

Seeds FrameSeeds() {
    const std::string frame = "\xAD\xDE\xED\xFE\5\0\0\0hello\xED\xFE\xAD\xDE\0\0\0\0"s;
    return {frame + frame};
}

QZ_FUZZ_TARGET(MessageFrames, FrameSeeds) {
    const CannedPeer peer(input);
    qzSocketClient client;
    client.Connect(Loopback(1));
    const auto buffer = std::make_unique<char[]>(4);
    while (!client.ReadMsg(buffer.get(), 4).Error()) {
    }
}

Seeds IpcSeeds() {
    const std::string item = "\1\0\0\0i"s, data = "\3\0\0\0abc"s;
    return {"\x0a\1\1" + data + "\2" + item + "\1\3" + item + "\1" + data + "\x08" + data + "\4" +
                "\6" + item + "\1" + data + "\7" + item + "\x09\x0b",
            "\x0a\x09\5\x0a"};
}

struct Connection : qzTCPConnection {
    bool OnExecute(const qzString&, char* data, int size, qzIPCFormat) override {
        return data[size] == '\0' || (std::abort(), false);
    }
    char* OnRequest(const qzString&, const qzString&, int*, qzIPCFormat) override { return text; }
    bool OnDisconnect() override { return true; }

    char text[2] = "x";
};

QZ_FUZZ_TARGET(IpcMessages, IpcSeeds) {
    struct Client : qzTCPClient {
        qzConnectionBase* OnMakeConnection() override { return new Connection; }
    } client;
    const CannedPeer peer(input);
    if (const std::unique_ptr<qzConnectionBase> connection{
            client.MakeConnection("127.0.0.1", "1", "topic")}) {
        connection->Request("item");
        connection->StartAdvise("item");
        connection->StopAdvise("item");
    }
    Settle();
}

} // namespace
