// FTP, HTTP, URLs and the file system over them.

#include <qz/core/string_array.h>
#include <qz/net/ftp.h>
#include <qz/net/http.h>
#include <qz/net/internet_fs.h>
#include <qz/net/url.h>
#include <qz/system/timer.h>
#include <qz/win32.h>

#include "support/files.h"
#include "support/ftp_peer.h"
#include "support/import_hook.h"
#include "support/log_capture.h"
#include "support/loopback.h"
#include "support/streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace {

using namespace qz::test;
using Input = std::unique_ptr<qzInputStream>;

// Binds port 0, so the system picks a free port, and prints it as the first line for the test to
// read. The login folder is the working directory. Logging is cut to critical so that the output
// holds nothing but what the script prints, and the zero time-out makes a refused login answer at
// once instead of after a delay.
constexpr char kFtpServer[] = R"(
import logging
from pyftpdlib import authorizers, handlers, servers
logging.basicConfig(level=logging.CRITICAL)
handlers.FTPHandler.authorizer = authorizers.DummyAuthorizer()
handlers.FTPHandler.authorizer.add_user('ada', 'secret', '.', perm='elradfmw')
handlers.FTPHandler.auth_failed_timeout = 0
server = servers.FTPServer(('127.0.0.1', 0), handlers.FTPHandler)
print(server.address[1])
server.serve_forever()
)";

// Prints the path of each request as it came over the wire, before the server decodes it, so a
// test can compare the exact escapes that the client sent. A request that ends in a 404 is printed
// too, since sending an error also logs the request; silencing log_error only drops the extra
// error line.
constexpr char kHttpServer[] = R"(
import http.server
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_request(self, *_): print(self.path)
    def log_error(self, *_): pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
print(server.server_port)
server.serve_forever()
)";

/// Defines `request()`, which accepts a connection and prints its request on one line. The
/// script ends itself after a minute, whatever happens.
const std::string kHttpScript = R"(
import signal
signal.alarm(60)
def request():
    c, text = accept(), b''
    while not text.endswith(b'\r\n\r\n'): text += c.recv(1)
    print(text.decode().replace('\r\n', '|'))
    return c
)";

/// The bytes, with "!" after them unless the stream reaches a proper end. Deletes the stream.
std::string Drain(qzInputStream* stream) {
    // Owns the stream before the null test, so that each way out of the function deletes it. For
    // an FTP download the deletion matters beyond memory: it ends the transfer and frees the
    // connection for the next command.
    const Input owner(stream);
    if (!stream)
        return "no stream";
    const std::string bytes = ReadRest(*stream, 4096);
    // The state is read only after the bytes, because it tells how the last read ended. A body of
    // 3 bytes under a Content-Length of 9 thus comes back as "cut!", while an empty but complete
    // one comes back as "".
    return stream->GetStreamError() == qzSTREAM_AT_END ? bytes : bytes + '!';
}

// The two readers take turns on one socket, so this also shows that ReadLine consumes nothing
// beyond its own line end: GetLine then finds "abc" as the very next bytes.
TEST(Lines, BothReadersStopAtTheirLineEnd) {
    SocketPair pair;
    // ReadLine ends a line at "\r\n" alone, so a lone '\n' or '\r' stays in the text. GetLine ends
    // one at '\n' and drops a '\r' before it. The two long lines lie on either side of what
    // GetLine accepts.
    const std::string text = "a\nb\rc\r\n\r\nabc\nOK\r\n" + std::string(2048, 'x') + "\r\n" +
                             std::string(3000, 'y') + '\n';
    pair.accepted.Write(text.data(), text.size());
    qzString line;
    for (const char* expected : {"a\nb\rc", ""}) {
        EXPECT_EQ(qzProtocol::ReadLine(&pair.client, line), qzPROTOERR_NONE);
        EXPECT_EQ(line, expected);
    }
    for (const qzString& expected : {qzString("abc"), qzString("OK"), qzString('x', 2048)}) {
        EXPECT_EQ(GetLine(&pair.client, line), qzPROTOERR_NONE);
        EXPECT_EQ(line, expected);
    }
    // The line of 3000 characters is refused as a bad reply rather than returned in part, whereas
    // the one of 2048 came back whole.
    EXPECT_EQ(GetLine(&pair.client, line), qzPROTOERR_REPLY);
}

TEST(Ftp, WorksWithARealServer) {
    const TempFolder root;
    const PythonServer server(kFtpServer, root.Path());
    const std::string bytes = RandomBytes(3'000'000);
    qzFTP ftp;
    // With no user set the client logs in as "anonymous", which this server does not know. The
    // same object must still be able to connect once it has a user and password.
    EXPECT_FALSE(ftp.Connect(Loopback(server.Port())));
    ftp.SetUser("ada");
    ftp.SetPassword("secret");
    ASSERT_TRUE(ftp.Connect(Loopback(server.Port())));

    ASSERT_TRUE(ftp.MkDir("sub dir") && ftp.ChDir("sub dir"));
    EXPECT_EQ(ftp.Pwd(), "/sub dir");
    {
        // The inner scope deletes the upload before the file is compared. Until then the stream
        // holds the connection, so the commands below could not run.
        const std::unique_ptr<qzOutputStream> upload(ftp.GetOutputStream("a b"));
        ASSERT_TRUE(upload);
        EXPECT_TRUE(upload->Write(bytes.data(), bytes.size()).IsStreamOk());
        // A running transfer makes Close refuse with BUSY instead of cutting the upload short. The
        // connection is left as it was, and the commands that follow still work on it.
        EXPECT_FALSE(ftp.Close());
        EXPECT_EQ(ftp.GetError(), qzPROTOERR_BUSY);
    }
    EXPECT_TRUE(root.Read("sub dir\\a b") == bytes);
    // The name is unescaped on the way in, so "a%20b" reaches the file that was uploaded as "a b".
    // Below, the plain spelling opens the same file.
    EXPECT_TRUE(Drain(ftp.GetInputStream("a%20b")) == bytes);
    EXPECT_EQ(ftp.Pwd(), "/sub dir");

    // A download can be left after one byte of 3,000,000 in two ways: by Abort before the stream
    // is deleted, or by deletion alone. Either way the control connection must have used up the
    // replies to the broken transfer, or Pwd would read one of those in place of its own.
    for (const bool abort : {true, false}) {
        Input download(ftp.GetInputStream("a b"));
        download->GetC();
        EXPECT_TRUE(!abort || ftp.Abort());
        download.reset();
        EXPECT_EQ(ftp.Pwd(), "/sub dir") << abort;
    }

    qzURL inFolder(("ftp://ada:secret@" + server.Authority() + "/sub dir/a b").c_str());
    EXPECT_TRUE(Drain(inFolder.GetInputStream()) == bytes);
    // A new login starts in the server's root folder again, which is why the next line can name
    // the file as "sub dir/a b" although the session had changed into that folder.
    ASSERT_TRUE(ftp.Reconnect());
    // Moves the file out of its folder, which leaves "sub dir" empty so that RmDir can remove it
    // further down.
    EXPECT_TRUE(ftp.Rename("sub dir/a b", "c"));
    EXPECT_TRUE(Drain(ftp.GetInputStream("c")) == bytes);
    EXPECT_EQ(ftp.GetFileSize("c"), int(bytes.size()));
    // A missing file gives -1 and a null stream, and neither failure may spoil the session, as the
    // commands after them use the same connection.
    EXPECT_EQ(ftp.GetFileSize("missing"), -1);
    EXPECT_EQ(ftp.GetInputStream("missing"), nullptr);
    EXPECT_TRUE(ftp.RmDir("sub dir"));
    qzArrayString names;
    ASSERT_TRUE(ftp.GetList(names));
    EXPECT_TRUE(names.GetCount() == 1 && names[0] == "c");

    qzURL url(("ftp://ada:secret@" + server.Authority() + "/c").c_str());
    EXPECT_TRUE(Drain(url.GetInputStream()) == bytes);
    EXPECT_TRUE(ftp.RmFile("c"));
    EXPECT_FALSE(ftp.FileExists("c"));
}

// The peer's script and the calls below run in step: each answer belongs to the next command that
// the client sends. A call that is refused before it sends anything therefore has no answer in the
// script, and one command too many would shift all later replies.
TEST(Ftp, DistrustsAHostileServerAndItsOwnCaller) {
    const ScriptedServer server(kFtpPeer + std::string(R"(
trickle(c, b'220-Hello\r\n221 x\r\nx\r\n220 Ready\r\n')
answer('230 In')
answer('257 "/say ""hi""" is it')
answer('220Ready')
answer('227 Passive (127,0,0,1,256,1)')
answer('200 Type')
for size, ending in (('12345', '226 Done'), ('99999999999', '426 Broken')):
    with passive() as data:
        answer('150 Sending a(1).txt (%s bytes)' % size)
        data.sendall(b'part')
    c.sendall(ending.encode() + b'\r\n')
with passive() as data:
    answer('150 Sending report(2024).txt')
    data.sendall(b'whole')
c.sendall(b'226 Done\r\n')
with passive() as data:
    answer('150 Sending')
    answer('226 Was complete\r\n225 Nothing to abort')
for listing, then in (('f', '502 No SIZE'), ('-rw 1 me us 77 Jan 1 2001 F', None)):
    with passive() as data:
        answer('150 Listing')
        data.sendall(listing.encode() + b'\r\n')
    c.sendall(b'226 Done\r\n')
    if then: answer(then)
answer('221 Bye')
)"));
    qzFTP ftp;
    // The greeting has several lines. "221 x" and "x" do not end it, because only a line with the
    // opening code 220 followed by a space does. There is no password step, since the reply to
    // USER is already 230.
    ASSERT_TRUE(ftp.Connect(Loopback(server.Port())));
    // A line break in an argument would start a second command, so these four calls must fail
    // without sending anything. The last two hide the line break and the zero byte in escapes,
    // which shows that the check looks at the name after unescaping. The list of commands at the
    // end has no trace of them.
    EXPECT_FALSE(ftp.ChDir("a\r\nDELE b"));
    EXPECT_FALSE(ftp.Rename("a", "b\nQUIT"));
    EXPECT_EQ(ftp.GetInputStream("a%0D%0ADELE%20b"), nullptr);
    EXPECT_EQ(ftp.GetInputStream("a%00b"), nullptr);

    // Inside the quoted path of a 257 reply a doubled quote stands for one, so the server's ""hi""
    // reads as "hi" in quotes.
    EXPECT_EQ(ftp.Pwd(), "/say \"hi\"");
    // "220Ready" has no space or hyphen after the code, so it counts as no reply at all: the
    // result is 0 and the error REPLY.
    EXPECT_EQ(ftp.SendCommand("NOOP"), 0);
    EXPECT_EQ(ftp.GetError(), qzPROTOERR_REPLY);
    qzArrayString names;
    // The passive reply has 256 as the high part of the port, which does not fit in a byte, so the
    // listing fails before a data connection is tried.
    EXPECT_FALSE(ftp.GetList(names));
    EXPECT_EQ(ftp.GetError(), qzPROTOERR_REPLY);

    // The size comes from the "(... bytes)" of the 150 reply, not from the digits in "a(1).txt".
    // 99999999999 does not fit and becomes the largest unsigned value, 4294967295. Both downloads
    // end as broken: the first had 4 bytes of 12345 in spite of its 226, the second closed with
    // 426.
    for (const unsigned size : {12345u, ~0u}) {
        qzInputStream* download = ftp.GetInputStream("a");
        ASSERT_NE(download, nullptr);
        EXPECT_EQ(download->GetSize(), size);
        EXPECT_EQ(Drain(download), "part!");
    }
    // "report(2024).txt" has a number in brackets but gives no size, so the end of the data and
    // the 226 together make the download complete.
    EXPECT_EQ(Drain(ftp.GetInputStream("a")), "whole");
    Input aborted(ftp.GetInputStream("a"));
    // The server answers ABOR with two replies, 226 for the transfer and 225 for the abort. Both
    // have to be read here, or the commands of GetFileSize would each get the reply of the one
    // before.
    EXPECT_TRUE(ftp.Abort());
    // The file is first looked up with NLST, then SIZE is refused with 502, so the size is taken
    // from the fifth column of the LIST line, 77. The name there is "F", so its case does not
    // count.
    EXPECT_EQ(ftp.GetFileSize("f"), 77);
    // The aborted stream is deleted after later transfers have run. It must no longer touch the
    // connection, and the script holds no reply that it could use up.
    aborted.reset();
    ftp.Close();
    EXPECT_EQ(server.Finish(), "USER anonymous|PWD|NOOP|PASV|TYPE I|PASV|RETR a|PASV|RETR a|PASV|"
                               "RETR a|PASV|RETR a|ABOR|PASV|NLST f|SIZE f|PASV|LIST f|QUIT|");
}

TEST(Http, ReadsOddResponsesAndSendsCleanRequests) {
    const ScriptedServer server(kHttpScript + R"(
kept = request()
trickle(kept, b'HTTP/1.0 302 Moved\r\ncontent-type:  text/x \nUser-Agent: evil\r\n')
kept.sendall((b'X: ' + b'y' * 40 + b'\r\n') * 100 + b'Content-Length: 4\r\n\r\nbodyexcess')
for response in (b'HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\ncut', b'just\r\ntext',
                 b'HTTP/1.0 200 OK\r\n\r\nuntil the end', b'HTTP/1.0 404 Not Found\r\n\r\n',
                 b'HTTP/1.0 200 OK\r\nX: ' + b'y' * 3000 + b'\r\n\r\n'):
    with request() as c: c.sendall(response)
)");
    qzHTTP http;
    // Without a prior Connect there is no server to ask, so the call fails with CONNECT and sends
    // nothing.
    EXPECT_EQ(http.GetInputStream("/"), nullptr);
    EXPECT_EQ(http.GetError(), qzPROTOERR_CONNECT);
    http.Connect(Loopback(server.Port()));
    // A line break in a header value or in the path would add a line to the request. Both are
    // refused before a connection is made, so the server sees neither. Setting "X" again replaces
    // the bad value, and the request can then go out.
    http.SetHeader("X", "1\r\nEvil: 1");
    EXPECT_EQ(http.GetInputStream("/"), nullptr);
    http.SetHeader("X", "2");
    EXPECT_EQ(http.GetInputStream("/ HTTP/1.0\r\nEvil: 1"), nullptr);

    // The server keeps this connection open and sends more than the 4 bytes it announced, so the
    // reader has to stop by Content-Length. The head before it is long, with 100 extra header
    // lines, and arrives partly in small pieces.
    EXPECT_EQ(Drain(http.GetInputStream("/")), "body");
    EXPECT_EQ(http.GetContentType(), "text/x");
    EXPECT_EQ(Drain(http.GetInputStream("/")), "cut!");
    // A response that does not begin with a status line is taken as a body from its first byte,
    // "just\r\n" included, and its type is reported as "none/none".
    EXPECT_EQ(Drain(http.GetInputStream("/")), "just\r\ntext");
    EXPECT_EQ(http.GetContentType(), "none/none");
    EXPECT_EQ(Drain(http.GetInputStream("/")), "until the end");
    // The 404 gives REFUSED. The last response has status 200, but a header line of about 3000
    // characters is too long to read, so it gives REPLY.
    for (const qzProtoError error : {qzPROTOERR_REFUSED, qzPROTOERR_REPLY}) {
        EXPECT_EQ(http.GetInputStream("/"), nullptr);
        EXPECT_EQ(http.GetError(), error);
    }

    std::string expected;
    // Six requests arrive, and the calls refused above are not among them. "X: 2" stands in the
    // first alone, since headers set by the caller serve one request. The "User-Agent: evil" of
    // the first response must not turn up in the second request either.
    for (const char* own : {"X: 2|", "", "", "", "", ""})
        expected += "GET / HTTP/1.0|Host: " + server.Authority() + '|' + own +
                    "User-Agent: Quazelkit 2.x||\n";
    EXPECT_EQ(server.Finish(), expected);
}

// Names are compared without regard to case. A caller's "host" or "user-agent" takes the place of
// the built-in line, and of "x-a" and "X-A" the first spelling stays with the last value. Response
// headers are found the same way.
TEST(Http, AHeaderIsSentOnceWhateverTheCaseOfItsName) {
    const ScriptedServer server(kHttpScript + R"(
with request() as c: c.sendall(b'HTTP/1.0 200 OK\r\ncontent-length: 2\r\n\r\nok')
)");
    qzHTTP http;
    http.Connect(Loopback(server.Port()));
    http.SetHeader("host", "example.test");
    http.SetHeader("user-agent", "Probe/1");
    http.SetHeader("x-a", "1");
    http.SetHeader("X-A", "2");
    EXPECT_EQ(Drain(http.GetInputStream("/")), "ok");
    EXPECT_EQ(http.GetHeader("CONTENT-LENGTH"), "2");
    EXPECT_EQ(server.Finish(), "GET / HTTP/1.0|Host: example.test|user-agent: Probe/1|x-a: 2||\n");
}

/// Parses URLs of every registered scheme and opens a file by one, as a worker thread would; the
/// number of those that came out wrong.
DWORD WINAPI UseUrls(LPVOID fileUrl) {
    constexpr int kRounds = 20'000;
    DWORD wrong = 0;
    for (int i = 0; i < kRounds; ++i) {
        const qzURL web("http://host:81/a b/c%20d?x#y");
        const qzURL ftp("FTP://u:p@h/pub/f");
        // The space is escaped, the existing %20 is left alone and the fragment is dropped.
        // Without a port in the text, the service of an FTP URL is the scheme's name.
        wrong += web.GetPath() != "/a%20b/c%20d?x" || web.GetService() != "81" ||
                 ftp.GetScheme() != "ftp" || ftp.GetService() != "ftp";
        // Opening a file is much slower than parsing, so it is done in 20 of the 20,000 rounds,
        // spread over the run so that it overlaps with the other thread's parsing.
        if (i % 1000 == 0) {
            qzURL file(*static_cast<const qzString*>(fileUrl));
            const Input stream(file.GetInputStream());
            wrong += !stream || ReadRest(*stream) != "shared";
        }
    }
    return wrong;
}

TEST(Url, IsMadeAndUsedInSeveralThreadsAtOnce) {
    const TempFolder folder;
    // Each thread has its own copy of the text, since strings are not shared between threads.
    const std::string path = folder.Write("f.txt", "shared");
    HANDLE threads[2];
    // The threads get pointers to these strings, so the array stands outside the loop and has to
    // outlive both threads.
    qzString urls[2];
    for (int i = 0; i < 2; ++i) {
        urls[i] = ("file:" + path).c_str();
        threads[i] = ::CreateThread(nullptr, 0, UseUrls, &urls[i], 0, nullptr);
        ASSERT_NE(threads[i], nullptr);
    }
    ASSERT_EQ(::WaitForMultipleObjects(2, threads, TRUE, 300'000), WAIT_OBJECT_0);
    for (const HANDLE thread : threads) {
        // Starts as a failure, so that a thread whose exit code cannot be read does not pass as
        // one that found nothing wrong.
        DWORD wrong = 1;
        ::GetExitCodeThread(thread, &wrong);
        EXPECT_EQ(wrong, 0u);
        ::CloseHandle(thread);
    }
}

TEST(Url, IsSplitIntoItsParts) {
    // The parts are user, password, host, service and path, joined by '|'. The first ':' ends the
    // user, so "u:p:q" gives the password "p:q"; the last '@' before the path ends the password,
    // so "p@ss%2F" gives "p@ss/". In a path, escapes of plain characters are undone and the others
    // get capital digits, with a lone '%' becoming %25: "/a%2fb%7E%41%20%" turns into
    // "/a%2Fb~A%20%25".
    const std::pair<const char*, const char*> kCases[] = {
        {"http://host/a b%", "||host|80|/a%20b%25"},
        {"http://host", "||host|80|/"},
        {"ftp://u:p:q@h:21/pub/f?x=\xE9", "u|p:q|h|21|/pub/f?x=%E9"},
        {"ftp://u:p@h/x", "u|p|h|ftp|/x"},
        {"ftp://u@h/", "u||h|ftp|/"},
        {"ftp://me%40mail.org:p@ss%2F@h/", "me@mail.org|p@ss/|h|ftp|/"},
        {"http://host?x=1", "||host|80|/?x=1"},
        {"http://host#top", "||host|80|/"},
        {"http://u@host:8080?x#y/z", "u||host|8080|/?x"},
        {"http://host/a?b#c", "||host|80|/a?b"},
        {"http://host:/", "||host|80|/"},
        {"http://host:1/", "||host|1|/"},
        {"http://host:00065535/", "||host|65535|/"},
        {"file:/tmp/x", "||||/tmp/x"},
        {"file:C:\\a#b", "||||C:%5Ca"},
        {"file:C:/a%23b", "||||C:/a%23b"},
        {"http://h/a%2fb%7E%41%20%", "||h|80|/a%2Fb~A%20%25"},
        {"http://[::1]:8080/", "||[::1]|8080|/"},
        {"http://u@[::1]/x", "u||[::1]|80|/x"},
        {"http://h/a@b?c@d", "||h|80|/a@b?c@d"},
        {"http://127.0.0.%31/", "||127.0.0.1|80|/"},
        {"http://%7eh%2Fx/", "||~h%2Fx|80|/"},
        {"HTTP://Host/", "||Host|80|/"},
        {"Ftp://u@h/f", "u||h|ftp|/f"},
    };
    for (const auto& [text, parts] : kCases) {
        const qzURL url(text);
        EXPECT_EQ(url.GetError(), qzURLERR_NONE) << text;
        EXPECT_EQ(url.GetUser() + '|' + url.GetPassword() + '|' + url.GetHostName() + '|' +
                      url.GetService() + '|' + url.GetPath(),
                  parts);
    }
    // So many digits overflow any integer type. The number must be rejected as out of range, not
    // wrap round to a port that looks valid.
    const std::string longPort = "http://h:" + std::string(100'000, '9') + "/";
    for (const char* text :
         {"plain",           "http:/x",      "http:///x",      "http://h:abc/",   "http://h:0/",
          "http://h:65536/", "http://h:-1/", "http://h:+80/",  "http://h: 80/",   "http://h:0x50/",
          "http://u@/",      "http://:80/",  "http://?x",      "http://h:80:81/", "http://a b/",
          "http://h\x7F/",   "http://[::1/", "http://[::1]x/", "http://[h]/",     "http://h%zz/",
          longPort.c_str()})
        EXPECT_EQ(qzURL(text).GetError(), qzURLERR_SYNTAX) << text;
    EXPECT_EQ(qzURL("gopher://h/").GetError(), qzURLERR_NO_PROTOCOL);
    for (const auto& [text, scheme] : {std::pair("HTTP://h/", "http"), {"fILe:/x", "file"}})
        EXPECT_EQ(qzURL(text).GetScheme(), scheme) << text;
    // Hex digits count in either case, and a '%' without two of them after it stays as it is, so
    // "%zz" and the cut-off "%4" pass through unchanged.
    EXPECT_EQ(qzURL::ConvertFromURI("%e9%E9%zz%4"), "\xE9\xE9%zz%4");
}

TEST(Url, AsksForWhatFollowsTheAuthorityButTheFragment) {
    const ScriptedServer http(kHttpScript + R"(
for _ in range(3):
    with request() as c: c.sendall(b'HTTP/1.0 200 OK\r\n\r\nok')
)");
    const ScriptedServer ftp(kFtpPeer + std::string(R"(
c.sendall(b'220 Hi\r\n')
answer('331 Password')
answer('230 In')
answer('200 Binary')
with passive() as data:
    answer('150 Sending')
    data.sendall(b'file')
c.sendall(b'226 Done\r\n')
answer('221 Bye')
)"));
    const std::string port = std::to_string(http.Port());
    // The three texts differ in user name, a leading zero in the port, an escaped digit in the
    // host and the case of the scheme, yet all must send the same Host line. A URL with no path
    // asks for "/", followed by its query if it has one.
    for (const std::string& text :
         {"http://127.0.0.1:" + port + "?q=1#part", "http://ada@127.0.0.1:0" + port + "#x",
          "HTTP://127.0.0.%31:" + port + "/UP"}) {
        qzURL url(text.c_str());
        EXPECT_EQ(Drain(url.GetInputStream()), "ok") << text;
    }
    {
        // The URL lives in its own scope because its end closes the FTP session; the QUIT expected
        // below is sent then. The escaped '@' is decoded for USER, and PASS goes out empty, as the
        // URL has no password.
        qzURL url(("ftp://me%40mail.org@127.0.0.1:" + std::to_string(ftp.Port()) + "/f").c_str());
        EXPECT_EQ(Drain(url.GetInputStream()), "file");
    }
    const std::string rest = " HTTP/1.0|Host: 127.0.0.1:" + port + "|User-Agent: Quazelkit 2.x||\n";
    EXPECT_EQ(http.Finish(), "GET /?q=1" + rest + "GET /" + rest + "GET /UP" + rest);
    // There is no IPv6.
    qzURL literal("http://[::1]/");
    EXPECT_EQ(literal.GetInputStream(), nullptr);
    EXPECT_EQ(literal.GetError(), qzURLERR_NO_HOST);
    EXPECT_EQ(ftp.Finish(), "USER me@mail.org|PASS|TYPE I|PASV|RETR f|QUIT|");
}

TEST(Url, OpensTheFileThatAFileUrlNames) {
    const TempFolder folder;
    // "a b.txt" and "a%20b.txt" both exist with different contents, so unescaping a URL once too
    // often or not at all opens the wrong file rather than none. "a%2520b.txt" must be undone
    // exactly once, to "a%20b.txt".
    folder.Write("a b.txt", "space");
    folder.Write("a%20b.txt", "escape");
    folder.Write("c#d.txt", "hash");
    folder.Write("empty.txt", "");
    std::string path = folder.Path();
    std::replace(path.begin(), path.end(), '\\', '/');
    // The folder's path begins with a drive, and it is accepted after "file:", after one or three
    // slashes and after the host "localhost". A query or fragment is not part of the name, so a
    // '#' in a name has to be written as %23, which FileNameToURL does for "c#d.txt".
    const std::pair<std::string, const char*> cases[] = {
        {"file:" + path + "/a b.txt", "space"},
        {"file:/" + path + "/a b.txt", "space"},
        {"file:///" + path + "/a b.txt", "space"},
        {"file://localhost/" + path + "/a b.txt", "space"},
        {"FILE://LocalHost/" + path + "/a b.txt", "space"},
        {"file:" + folder.Path() + "\\a b.txt", "space"},
        {"file:" + path + "/a%20b.txt", "space"},
        {"file:" + path + "/a%2520b.txt", "escape"},
        {"file:" + path + "/a b.txt?view=1", "space"},
        {"file:///" + path + "/c%23d.txt", "hash"},
        {"file:///" + path + "/a b.txt#top", "space"},
        {"file:///" + path + "/a b.txt#top?view=1", "space"},
        {"file:" + path + "/empty.txt", ""},
        {qzFileSystem::FileNameToURL(qzFileName(folder.Path("a b.txt").c_str())).c_str(), "space"},
        {qzFileSystem::FileNameToURL(qzFileName(folder.Path("c#d.txt").c_str())).c_str(), "hash"},
    };
    for (const auto& [text, content] : cases) {
        qzURL url(text.c_str());
        EXPECT_EQ(Drain(url.GetInputStream()), content) << text;
        EXPECT_EQ(url.GetError(), qzURLERR_NONE) << text;
    }

    const std::string locked = folder.Write("locked.txt", "x");
    // A share mode of 0 keeps others from opening the file while this handle lives, so the file
    // exists but cannot be read. That must give the same error as a missing one.
    const HANDLE holder = ::CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    for (const std::string name : {"missing.txt", "locked.txt"}) {
        const LogCapture log;
        qzURL url(("file:///" + path + '/' + name).c_str());
        EXPECT_EQ(url.GetInputStream(), nullptr) << name;
        EXPECT_EQ(url.GetError(), qzURLERR_PROTOCOL) << name;
    }
    ::CloseHandle(holder);
}

TEST(Url, EachHasItsOwnConnectionToTheProxyAndFilesHaveNone) {
    const ScriptedServer proxy(kHttpScript + R"(
for body in (b'one', b'two'):
    with request() as c: c.sendall(b'HTTP/1.0 200 OK\r\n\r\n' + body)
)");
    const TempFolder folder;
    // A URL takes the default proxy when it is made. All four are therefore made before the
    // default is cleared, and they keep the proxy afterwards.
    qzURL::SetDefaultProxy(proxy.Authority().c_str());
    qzURL first("http://h:81/p"), second("ftp://u:p@other/q");
    qzURL file(("file:" + folder.Write("my dir\\100%.txt", "local")).c_str());
    qzURL direct(qzString::Format("http://127.0.0.1:%d/", FreePort()));
    qzURL::SetDefaultProxy("");

    // The first response is still unread while the second is fetched and drained. With one shared
    // connection the second request would disturb the first.
    qzInputStream* one = first.GetInputStream();
    EXPECT_EQ(Drain(second.GetInputStream()), "two");
    EXPECT_EQ(Drain(one), "one");
    EXPECT_EQ(Drain(file.GetInputStream()), "local");
    // Clears the proxy of this URL alone, so it goes straight to a port where nothing listens and
    // fails. Had it still used the proxy, a third request would show up there.
    direct.SetProxy("");
    EXPECT_EQ(direct.GetInputStream(), nullptr);
    EXPECT_EQ(direct.GetError(), qzURLERR_PROTOCOL);
    // A proxy gets the whole URL in the request line, whatever its scheme, while Host names the
    // target and not the proxy. The user and password of the FTP URL are left out.
    EXPECT_EQ(proxy.Finish(),
              "GET http://h:81/p HTTP/1.0|Host: h:81|User-Agent: Quazelkit 2.x||\n"
              "GET ftp://other/q HTTP/1.0|Host: other|User-Agent: Quazelkit 2.x||\n");
}

TEST(Url, TakesAProxyWrittenAsAUrl) {
    const ScriptedServer proxy(kHttpScript + R"(
for body in (b'one', b'two'):
    with request() as c: c.sendall(b'HTTP/1.0 200 OK\r\n\r\n' + body)
)");
    // As the environment variable often holds it.
    qzURL::SetDefaultProxy((" http://" + proxy.Authority() + "/\n").c_str());
    qzURL first("http://h/p");
    qzURL::SetDefaultProxy("");
    qzURL second("http://i/q");
    second.SetProxy(("HTTP://" + proxy.Authority()).c_str());
    EXPECT_EQ(Drain(first.GetInputStream()), "one");
    EXPECT_EQ(Drain(second.GetInputStream()), "two");
    EXPECT_EQ(proxy.Finish(), "GET http://h/p HTTP/1.0|Host: h|User-Agent: Quazelkit 2.x||\n"
                              "GET http://i/q HTTP/1.0|Host: i|User-Agent: Quazelkit 2.x||\n");
}

// Counts the entries of the temporary folder whose names begin with "qzh" in any case. Files of
// other programs or earlier runs may be among them, so callers compare with a count taken
// beforehand and do not expect zero.
int CountDownloads() {
    char folder[MAX_PATH];
    ::GetTempPathA(sizeof folder, folder);
    return std::stoi(RunOnHost("ls | grep -ci '^qzh'", folder).output);
}

TEST(Url, AsksAnHttpServerForThePathAsTheUrlMeansIt) {
    const TempFolder root;
    root.Write("odd\\with space.txt", "spaced");
    const PythonServer server(kHttpServer, root.Path());
    const std::pair<const char*, const char*> paths[] = {
        {"/odd/with%20space.txt", "spaced"},
        {"/odd/with space.txt", "spaced"},
        {"/%6Fdd/with%20space.txt", "spaced"},
        {"/odd/a%2fb%", nullptr},
    };
    for (const auto& [path, content] : paths) {
        qzURL url(("http://" + server.Authority() + path).c_str());
        const Input stream(url.GetInputStream());
        EXPECT_EQ(stream ? ReadRest(*stream) : "missing", content ? content : "missing") << path;
    }
    // The first three spellings name one file and reach the server as one and the same path. In
    // the last, the escaped slash stays escaped, because a plain one would name a file "b" in a
    // folder "a".
    EXPECT_EQ(server.Log(), "/odd/with%20space.txt\n/odd/with%20space.txt\n/odd/with%20space.txt\n"
                            "/odd/a%2Fb%25\n");
}

/// The names that a URL's escapes stand for, made on the server's own disk, and the URL paths that
/// name them: an escape, a '%' that begins none, an escaped slash and bytes beyond ASCII.
constexpr char kOddNames[] = R"(
import os
odd = {'with space.txt': 'space', '100%.txt': 'percent', '50%': 'bare', 'a%zz': 'lone',
       'p%25.txt': 'escaped', 'caf\xc3\xa9.txt': 'utf8'}
os.makedirs('sub', exist_ok=True)
with open('sub/file.txt', 'w') as f: f.write('slash')
)";
// The name on disk and its URL differ by one level of escaping: the file "p%25.txt" is asked for
// as "p%2525.txt". A '%' may also stand for itself where no two hex digits follow it.
const std::pair<const char*, const char*> kOddPaths[] = {
    {"/with%20space.txt", "space"},
    {"/100%25.txt", "percent"},
    {"/100%.txt", "percent"},
    {"/50%", "bare"},
    {"/a%zz", "lone"},
    {"/p%2525.txt", "escaped"},
    {"/caf%c3%A9.txt", "utf8"},
    {"/caf\xC3\xA9.txt", "utf8"},
    {"/sub%2Ffile.txt", "slash"},
};

TEST(Url, ReachesRealServersWithEachEscapeAsItIsMeant) {
    const TempFolder root;
    // Python sees the two escaped bytes of the "caf" name as two characters; encoding them as
    // Latin-1 gives back exactly those bytes, so the name on disk is UTF-8.
    const PythonServer http(kOddNames + std::string(R"(
for name, text in odd.items():
    with open(name.encode('latin-1'), 'w') as f: f.write(text)
)") + kHttpServer,
                            root.Path());
    for (const auto& [path, content] : kOddPaths) {
        qzURL url(("http://" + http.Authority() + path).c_str());
        const Input stream(url.GetInputStream());
        EXPECT_EQ(stream ? ReadRest(*stream) : "missing", content) << path;
    }
    EXPECT_EQ(http.Log(), "/with%20space.txt\n/100%25.txt\n/100%25.txt\n/50%25\n/a%25zz\n"
                          "/p%2525.txt\n/caf%C3%A9.txt\n/caf%C3%A9.txt\n/sub%2Ffile.txt\n");

    const TempFolder ftpRoot;
    // The pattern ends in a bracket, so it matches only the handler passed to FTPServer and not
    // the lines that set attributes. Logged derives from that class and thus still gets its
    // authorizer and time-out. Names are printed as hex, so bytes beyond ASCII survive the log.
    const PythonServer ftp(kOddNames + std::string(R"(
from pyftpdlib import handlers
# The server reads commands as UTF-8.
for name, text in odd.items():
    with open(name.encode('latin-1').decode(), 'w') as f: f.write(text)
class Logged(handlers.FTPHandler):
    def pre_process_command(self, line, cmd, arg):
        if cmd == 'RETR': print(arg.encode().hex(), flush=True)
        super().pre_process_command(line, cmd, arg)
)") + std::regex_replace(kFtpServer, std::regex("handlers.FTPHandler\\)"), "Logged)"),
                           ftpRoot.Path());
    std::string asked;
    for (const auto& [path, content] : kOddPaths) {
        qzURL url(("ftp://ada:secret@" + ftp.Authority() + path).c_str());
        const Input stream(url.GetInputStream());
        EXPECT_EQ(stream ? ReadRest(*stream) : "missing", content) << path;
        // FTP has no escapes, so RETR must carry the decoded name, without the slash that parts it
        // from the host. The '|' marks the end of a name, and becomes the line break between the
        // hex lines below.
        asked += qzURL::ConvertFromURI(path).Mid(1).c_str() + std::string("|");
    }
    std::string hex;
    for (const unsigned char ch : asked)
        hex += ch == '|' ? std::string("\n") : qzString::Format("%02x", ch).c_str();
    EXPECT_EQ(ftp.Log(), hex);
}

TEST(InternetFileSystem, DownloadsOnceWholeOrNotAtAll) {
    const TempFolder root;
    const std::string picture = RandomBytes(500'000);
    root.Write("site\\page.html", "<img src=pictures/a.png>");
    root.Write("site\\pictures\\a.png", picture);
    const PythonServer server(kHttpServer, root.Path());
    const qzString page = ("http://" + server.Authority() + "/site/page.html").c_str();

    qzFileSystem fileSystem;
    // The anchor is not part of what is downloaded: both opens share one copy, and the server's
    // log below lists the page once.
    for (const char* anchor : {"top", "end"}) {
        const std::unique_ptr<qzFSFile> file(fileSystem.OpenFile(page + '#' + anchor));
        ASSERT_TRUE(file);
        EXPECT_EQ(file->GetLocation(), page);
        EXPECT_EQ(file->GetAnchor(), anchor);
        EXPECT_EQ(file->GetMimeType(), "text/html");
    }
    // Makes the page's folder the base, so the relative name resolves beside the page, as a link
    // in it would.
    fileSystem.ChangePathTo(page);
    const std::unique_ptr<qzFSFile> file(fileSystem.OpenFile("pictures/a.png"));
    EXPECT_TRUE(file && ReadRest(*file->GetStream()) == picture);
    EXPECT_EQ(server.Log(), "/site/page.html\n/site/pictures/a.png\n");

    const ScriptedServer flaky(kHttpScript + R"(
for body in (b'cut', b'whole', b'whole'):
    with request() as c: c.sendall(b'HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n' + body)
)");
    // Counted only now, so that copies held by the file system above are part of the starting
    // number.
    const int downloads = CountDownloads();
    {
        qzInternetFSHandler handler;
        const qzString location = ("http://" + flaky.Authority() + "/x").c_str();
        EXPECT_EQ(handler.OpenFile(fileSystem, location), nullptr);
        {
            const LogCapture log;
            // Here the server sends the whole body, but it cannot be written to disk. The open
            // must fail as it did for the body cut short, and leave no partial file.
            const FullDisk disk(2);
            EXPECT_EQ(handler.OpenFile(fileSystem, location), nullptr);
        }
        // Neither failure is remembered: the third open asks the server again. The count is then
        // up by one copy, and back where it was when the handler goes.
        const std::unique_ptr<qzFSFile> retried(handler.OpenFile(fileSystem, location));
        EXPECT_TRUE(retried && ReadRest(*retried->GetStream()) == "whole");
        EXPECT_EQ(CountDownloads(), downloads + 1);
    }
    EXPECT_EQ(CountDownloads(), downloads);
}

/// Sets the largest download of every handler for its lifetime.
struct LargestDownload {
    explicit LargestDownload(qzUint64 bytes) { qzInternetFSHandler::SetLargestDownload(bytes); }
    ~LargestDownload() { qzInternetFSHandler::SetLargestDownload(m_previous); }
    // Initialised before the constructor's body runs, so it holds the old limit and not the new
    // one. The limit is shared by all handlers, and without putting it back later tests would run
    // under it.
    const qzUint64 m_previous = qzInternetFSHandler::GetLargestDownload();
};

TEST(InternetFileSystem, KeepsNothingLargerThanTheLargestDownloadAndSaysWhy) {
    EXPECT_EQ(qzInternetFSHandler::GetLargestDownload(), qzINET_FS_LARGEST_DOWNLOAD);
    constexpr unsigned kLargest = 200'000;
    const LargestDownload largest(kLargest);
    const TempFolder root;
    // Exactly 200,000 bytes is still allowed, and 200,001 is not. The pair pins the limit to the
    // byte.
    const std::string whole = RandomBytes(kLargest);
    root.Write("whole.bin", whole);
    root.Write("over.bin", whole + 'x');
    const PythonServer http(kHttpServer, root.Path());
    const PythonServer ftp(kFtpServer, root.Path());
    // Sends until the client goes, with no length to say where the body ends.
    const ScriptedServer endless(kHttpScript + R"(
with request() as c:
    try:
        c.sendall(b'HTTP/1.0 200 OK\r\n\r\n')
        while True: c.sendall(b'y' * 65536)
    except OSError: pass
)");
    const std::string ftpSite = "ftp://ada:secret@" + ftp.Authority() + '/';
    const std::pair<std::string, bool> kCases[] = {
        {"http://" + http.Authority() + "/whole.bin", true},
        {"http://" + http.Authority() + "/over.bin", false},
        {ftpSite + "whole.bin", true},
        {ftpSite + "over.bin", false},
        {"http://" + endless.Authority() + "/endless", false},
    };
    const int downloads = CountDownloads();
    int kept = 0;
    qzInternetFSHandler handler;
    qzFileSystem fileSystem;
    for (const auto& [location, opens] : kCases) {
        SCOPED_TRACE(location);
        const LogCapture log;
        const std::unique_ptr<qzFSFile> file(handler.OpenFile(fileSystem, location.c_str()));
        // Copies stay as long as the handler, so the expected count adds up over the cases: 1, 1,
        // 2, 2, 2. A refused download must leave it unchanged.
        kept += opens;
        if (opens) {
            EXPECT_TRUE(file && ReadRest(*file->GetStream()) == whole);
            EXPECT_TRUE(log.IsEmpty()) << log.Text();
        } else {
            EXPECT_EQ(file, nullptr);
            EXPECT_TRUE(log.Contains("larger than 200000 bytes")) << log.Text();
            // The FTP location holds a password, and the message about the refused download must
            // not repeat it.
            EXPECT_FALSE(log.Contains("secret")) << log.Text();
        }
        EXPECT_EQ(CountDownloads(), downloads + kept);
    }
}

/// Sets the longest download of every handler for its lifetime.
struct LongestDownload {
    explicit LongestDownload(long seconds) { qzInternetFSHandler::SetLongestDownload(seconds); }
    ~LongestDownload() { qzInternetFSHandler::SetLongestDownload(m_previous); }
    // Read before the constructor's body sets the new value, and put back at the end, since the
    // setting is shared by all handlers.
    const long m_previous = qzInternetFSHandler::GetLongestDownload();
};

TEST(InternetFileSystem, StopsADownloadThatGoesOnPastTheLongestAndKeepsNothing) {
    EXPECT_EQ(qzInternetFSHandler::GetLongestDownload(), qzINET_FS_LONGEST_DOWNLOAD);
    const LongestDownload longest(1);
    const char* const kServers[] = {
        // Each block comes well within its deadline, and the body never ends.
        R"(
with request() as c:
    try:
        c.sendall(b'HTTP/1.0 200 OK\r\n\r\n')
        while True:
            c.sendall(b'y' * 4096)
            time.sleep(0.03)
    except OSError: pass
)",
        // No block ever comes, and the connection stays open far longer than the longest download.
        R"(
with request() as c:
    c.sendall(b'HTTP/1.0 200 OK\r\n\r\nsome')
    c.recv(1)
)",
        // Nor does the head.
        R"(
with request() as c:
    c.recv(1)
)",
    };
    // The limit covers the whole download, not the wait for one block, so it has to end all three:
    // a body that keeps coming, one that stalls after "some" and a response without even a head.
    // The recv in the last two returns when the client hangs up, which lets the script finish.
    for (const char* script : kServers) {
        SCOPED_TRACE(script);
        const ScriptedServer server(kHttpScript + script);
        const int downloads = CountDownloads();
        qzInternetFSHandler handler;
        qzFileSystem fileSystem;
        const LogCapture log;
        const qzStopWatch took;
        EXPECT_EQ(std::unique_ptr<qzFSFile>(handler.OpenFile(
                      fileSystem, ("http://" + server.Authority() + "/slow").c_str())),
                  nullptr);
        // Far less than the URL's own time-out of a block.
        EXPECT_LT(took.Time(), 30'000);
        EXPECT_TRUE(log.Contains("took more than 1 seconds")) << log.Text();
        EXPECT_EQ(CountDownloads(), downloads);
    }
}

TEST(InternetFileSystem, AFileStillOpenWhenTheHandlerGoesTakesItsCopyAlong) {
    const TempFolder root;
    root.Write("a.html", "page");
    const PythonServer server(kHttpServer, root.Path());
    const int downloads = CountDownloads();
    qzFileSystem fileSystem;
    auto handler = std::make_unique<qzInternetFSHandler>();
    std::unique_ptr<qzFSFile> file(
        handler->OpenFile(fileSystem, ("http://" + server.Authority() + "/a.html").c_str()));
    ASSERT_TRUE(file);
    EXPECT_EQ(CountDownloads(), downloads + 1);
    // The file now outlives the handler that made it, so the copy on disk must stay until the file
    // is deleted too. Seeking back and reading "age" shows that the stream still works on the full
    // copy.
    handler.reset();
    EXPECT_EQ(ReadRest(*file->GetStream()), "page");
    file->GetStream()->SeekI(1);
    EXPECT_EQ(ReadRest(*file->GetStream()), "age");
    EXPECT_EQ(CountDownloads(), downloads + 1);
    file.reset();
    EXPECT_EQ(CountDownloads(), downloads);
}

// A redirection is not followed, and is no copy of what was asked for: nothing is kept.
TEST(InternetFileSystem, ARedirectionOpensNothingAsARefusalDoes) {
    const ScriptedServer server(kHttpScript + R"(
for status in (b'302 Found', b'404 Not Found', b'302 Found', b'200 OK'):
    with request() as c:
        c.sendall(b'HTTP/1.0 ' + status + b'\r\nLocation: /b\r\nContent-Length: 4\r\n\r\nbody')
)");
    const int downloads = CountDownloads();
    qzFileSystem fileSystem;
    qzInternetFSHandler handler;
    const qzString location = ("http://" + server.Authority() + "/a").c_str();
    // The script answers 302, 404, 302 and then 200, one response for each open. A refusal that
    // was remembered, or a body kept from a redirection, would make a later open skip the server
    // and get the wrong result.
    for (int turn = 0; turn < 3; ++turn)
        EXPECT_EQ(handler.OpenFile(fileSystem, location), nullptr) << turn;
    const std::unique_ptr<qzFSFile> file(handler.OpenFile(fileSystem, location));
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadRest(*file->GetStream()), "body");
    EXPECT_EQ(CountDownloads(), downloads + 1);
}

TEST(InternetFileSystem, TakesASchemeInAnyCase) {
    const TempFolder root;
    root.Write("a.html", "page");
    const PythonServer server(kHttpServer, root.Path());
    qzFileSystem fileSystem;
    for (const std::string scheme : {"HTTP", "Http", "http"}) {
        const std::unique_ptr<qzFSFile> file(
            fileSystem.OpenFile((scheme + "://" + server.Authority() + "/a.html#top").c_str()));
        ASSERT_TRUE(file) << scheme;
        EXPECT_EQ(ReadRest(*file->GetStream()), "page");
        // The location has the scheme in small letters and no anchor. All three spellings thus
        // lead to the same copy, and the server is asked once.
        EXPECT_EQ(file->GetLocation(), ("http://" + server.Authority() + "/a.html").c_str());
    }
    EXPECT_EQ(server.Log(), "/a.html\n");
    qzInternetFSHandler handler;
    EXPECT_TRUE(handler.CanOpen("Ftp://host/a.htm"));
    EXPECT_FALSE(handler.CanOpen("Gopher://host/a.htm"));
}

TEST(InternetFileSystem, AsksForALinkAsItIsEscaped) {
    const TempFolder root;
    const PythonServer server(kHttpServer, root.Path());
    const std::string site = "http://" + server.Authority() + "/site/";
    qzFileSystem fileSystem;
    // None of these files exists, so each open gives null, and the log shows what was asked.
    // Escapes get capital digits, %41 becomes a plain "A", a lone '%' becomes %25, and the '&' and
    // '=' of the query stay as they are.
    const char* const links[] = {"a%20b.html", "caf%c3%A9.html?q=%C3%A9&r=1", "a b%.html",
                                 "100%25%41.html"};
    for (const char* link : links)
        EXPECT_EQ(std::unique_ptr<qzFSFile>(fileSystem.OpenFile((site + link).c_str())), nullptr);
    EXPECT_EQ(server.Log(), "/site/a%20b.html\n/site/caf%C3%A9.html?q=%C3%A9&r=1\n"
                            "/site/a%20b%25.html\n/site/100%25A.html\n");
}

} // namespace
