// Every kind of input stream, and every client that hands one out, read while only part of its
// data has come and again at its end: a read returns what has come, and waits for no more.

#include <qz/net/ftp.h>
#include <qz/net/http.h>
#include <qz/net/socket.h>
#include <qz/net/socket_stream.h>
#include <qz/streams/file_stream.h>
#include <qz/streams/memory_stream.h>
#include <qz/streams/zip_stream.h>
#include <qz/streams/zlib_stream.h>
#include <qz/system/pipe_stream.h>
#include <qz/system/process.h>
#include <qz/win32.h>

#include "support/files.h"
#include "support/ftp_peer.h"
#include "support/host.h"
#include "support/loopback.h"
#include "support/streams.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <memory>

namespace {

using namespace qz::test;

/// Far longer than any test may take, so that a read that waits for it fails the test.
constexpr long kTimeoutSeconds = 600;
constexpr char kPart[] = "hello";

/// A stream over a producer that has sent kPart and may send more until End() is called.
struct Source {
    std::unique_ptr<qzInputStream> stream;
    /// A stream that belongs to what `keep` holds, in place of `stream`.
    qzInputStream* borrowed = nullptr;
    std::function<void()> end = [] {};
    /// What the stream reads from, and is deleted after it.
    std::vector<std::shared_ptr<void>> keep;
    /// A socket that waits for all its bytes reads only once the producer has ended.
    bool waitsForAll = false;
    /// How the data ends: sockets show the peer's close as a read error.
    qzStreamError ending = qzSTREAM_AT_END;

    ~Source() { stream.reset(); }
};

template <typename T, typename... Args>
std::shared_ptr<T> Kept(Source& source, Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    source.keep.push_back(object);
    return object;
}

/// kPart compressed and flushed, without the end of the zlib stream.
std::string Deflated(bool finished) {
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    std::string out(256, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(kPart));
    z.avail_in = sizeof kPart - 1;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, finished ? Z_FINISH : Z_SYNC_FLUSH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

/// A connected pair whose far end has sent `bytes`; ending closes the far end.
std::shared_ptr<SocketPair> SocketSource(Source& source, int flags, const std::string& bytes) {
    auto pair = Kept<SocketPair>(source);
    pair->client.SetFlags(flags);
    pair->client.SetTimeout(kTimeoutSeconds);
    pair->accepted.Write(bytes.data(), static_cast<qzUint32>(bytes.size()));
    source.end = [pair] { pair->accepted.Close(); };
    source.ending = qzSTREAM_READ_FAILED;
    return pair;
}

/// A script that waits, after sending its part, until the test connects once more.
const std::string kWaitForTheTest = R"(
def wait_for_the_test():
    accept().close()
)";

/// A server that sends the head, with `fields`, and kPart, then waits for the test to end it.
void HttpSource(Source& s, const std::string& fields) {
    auto server = Kept<ScriptedServer>(s, kWaitForTheTest + R"(
c = accept()
text = b''
while not text.endswith(b'\r\n\r\n'): text += c.recv(1)
c.sendall(b'HTTP/1.0 200 OK\r\n)" + fields + R"(\r\nhello')
wait_for_the_test()
c.close()
)");
    auto http = Kept<qzHTTP>(s);
    http->SetTimeout(kTimeoutSeconds);
    ASSERT_TRUE(http->Connect(Loopback(server->Port())));
    s.stream.reset(http->GetInputStream("/"));
    s.end = [server] { qzSocketClient().Connect(Loopback(server->Port())); };
    s.waitsForAll = fields.empty();
}

struct Kind {
    const char* name;
    std::function<void(Source&)> make;
};

const TempFolder& Folder() {
    static const TempFolder folder;
    return folder;
}

const Kind kKinds[] = {
    {"memory",
     [](Source& s) { s.stream = std::make_unique<qzMemoryInputStream>(kPart, sizeof kPart - 1); }},
    {"file",
     [](Source& s) {
         s.stream = std::make_unique<qzFileInputStream>(Folder().Write("part", kPart).c_str());
     }},
    {"buffered file",
     [](Source& s) {
         auto file = Kept<qzFileInputStream>(s, Folder().Write("part", kPart).c_str());
         s.stream = std::make_unique<qzBufferedInputStream>(*file);
     }},
    {"zlib",
     [](Source& s) {
         auto packed = Kept<std::string>(s, Deflated(true));
         auto memory = Kept<qzMemoryInputStream>(s, packed->data(), packed->size());
         s.stream = std::make_unique<qzZlibInputStream>(*memory);
     }},
    {"zip",
     [](Source& s) {
         const HostResult made = RunOnHost(Python("from zipfile import *\n"
                                                  "with ZipFile('part.zip', 'w') as z:\n"
                                                  "    z.writestr('part', 'hello', ZIP_DEFLATED)"),
                                           Folder().Path());
         ASSERT_EQ(made.status, 0) << made.errors;
         s.stream = std::make_unique<qzZipInputStream>(Folder().Path("part.zip").c_str(), "part");
     }},
    {"pipe",
     [](Source& s) {
         HANDLE readEnd = nullptr, writeEnd = nullptr;
         ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, nullptr, 0));
         DWORD written = 0;
         ::WriteFile(writeEnd, kPart, sizeof kPart - 1, &written, nullptr);
         s.stream = std::make_unique<qzPipeInputStream>(readEnd);
         auto open = std::make_shared<HANDLE>(writeEnd);
         s.end = [open] {
             if (*open)
                 ::CloseHandle(std::exchange(*open, nullptr));
         };
         s.keep.push_back(std::shared_ptr<void>(nullptr, [end = s.end](void*) { end(); }));
     }},
    {"process",
     [](Source& s) {
         std::shared_ptr<qzProcess> child(
             qzProcess::Open(BesideProgram("part_writer.exe").c_str()));
         ASSERT_TRUE(child && child->GetInputStream());
         s.keep.push_back(child);
         s.borrowed = child->GetInputStream();
         s.end = [child] { child->CloseOutput(); };
     }},
    {"socket, qzSOCKET_NONE",
     [](Source& s) {
         s.stream =
             std::make_unique<qzSocketInputStream>(SocketSource(s, qzSOCKET_NONE, kPart)->client);
     }},
    {"socket, qzSOCKET_NOWAIT",
     [](Source& s) {
         s.stream =
             std::make_unique<qzSocketInputStream>(SocketSource(s, qzSOCKET_NOWAIT, kPart)->client);
     }},
    {"socket, qzSOCKET_BLOCK",
     [](Source& s) {
         s.stream =
             std::make_unique<qzSocketInputStream>(SocketSource(s, qzSOCKET_BLOCK, kPart)->client);
     }},
    {"socket, qzSOCKET_WAITALL",
     [](Source& s) {
         s.stream = std::make_unique<qzSocketInputStream>(
             SocketSource(s, qzSOCKET_WAITALL, kPart)->client);
         s.waitsForAll = true;
     }},
    {"buffered socket",
     [](Source& s) {
         auto socket = Kept<qzSocketInputStream>(s, SocketSource(s, qzSOCKET_NONE, kPart)->client);
         s.stream = std::make_unique<qzBufferedInputStream>(*socket);
     }},
    {"zlib over a socket",
     [](Source& s) {
         auto pair = SocketSource(s, qzSOCKET_NONE, Deflated(false));
         auto socket = Kept<qzSocketInputStream>(s, pair->client);
         s.stream = std::make_unique<qzZlibInputStream>(*socket);
     }},
    // The body is read with qzSOCKET_WAITALL, so one of unknown length waits for the server.
    {"HTTP without a length", [](Source& s) { HttpSource(s, ""); }},
    {"HTTP with a length", [](Source& s) { HttpSource(s, "Content-Length: 5\\r\\n"); }},
    {"FTP download",
     [](Source& s) {
         auto server = Kept<ScriptedServer>(s, std::string(kFtpPeer) + kWaitForTheTest + R"(
c.sendall(b'220 Hi\r\n')
answer('230 In')
answer('200 Binary')
data = passive()
answer('150 Sending')
data.sendall(b'hello')
wait_for_the_test()
data.close()
c.sendall(b'226 Done\r\n')
answer('221 Bye')
)");
         auto ftp = Kept<qzFTP>(s);
         ftp->SetTimeout(kTimeoutSeconds);
         ASSERT_TRUE(ftp->Connect(Loopback(server->Port())));
         s.stream.reset(ftp->GetInputStream("f"));
         s.end = [server] { qzSocketClient().Connect(Loopback(server->Port())); };
         // The data connection waits for all it asks for.
         s.waitsForAll = true;
     }},
};

TEST(StreamKinds, AReadReturnsWhatHasComeAndTheEndOnceItHasCome) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Source source;
        kind.make(source);
        ASSERT_TRUE(source.stream || source.borrowed);
        qzInputStream& stream = source.stream ? *source.stream : *source.borrowed;
        if (source.waitsForAll)
            source.end();

        char buffer[100] = {};
        EXPECT_EQ(std::string(buffer, stream.Read(buffer, sizeof buffer).LastRead()), kPart);
        if (!source.waitsForAll) {
            EXPECT_NE(stream.GetStreamError(), qzSTREAM_READ_FAILED);
            source.end();
        }
        EXPECT_EQ(ReadRest(stream), "");
        EXPECT_EQ(stream.GetStreamError(), source.ending);
    }
}

} // namespace
