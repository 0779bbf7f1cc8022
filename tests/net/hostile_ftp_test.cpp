// FTP servers that never stop talking, fall silent or say no, and the client's bounds on them.

#include <qz/core/string_array.h>
#include <qz/net/ftp.h>
#include <qz/net/url.h>

#include "support/ftp_peer.h"
#include "support/log_capture.h"
#include "support/loopback.h"
#include "support/peak_memory.h"
#include "support/streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace qz::test;

// In seconds, as `SetTimeout()` takes it here, and multiplied by 1000 where it is compared with
// ticks. It has to stay above the longest pause of the trickling peers, the 2 seconds of
// `every(data, ..., 2)`. Otherwise a single wait would expire, and those cases would no longer
// exercise the limit on the whole operation.
constexpr long kTimeout = 3;
/// What a failing call may take beyond the timeout of its wait, on the slowest machine.
constexpr ULONGLONG kSlackMs = 8000;
// 64 MiB. The limit must leave room for what the cases allocate themselves, such as the 16 MiB
// file in `SlowUploadError()`, while a client that kept all of an endless stream would soon pass
// it.
constexpr std::uint64_t kMemorySlack = 64 << 20;

/// The peer of every case, which ends itself after a minute whatever happens. `endless()` sends
/// its bytes until the connection goes, and `slowly()` sends them one by one, a little apart.
const std::string kPeer =
    "import signal, threading\nsignal.alarm(60)\n" + std::string(kFtpPeer) + R"(
def endless(s, chunk):
    s.settimeout(1)
    while True:
        try: s.sendall(chunk)
        except socket.timeout: pass
        except OSError: break
def every(s, chunk, seconds):
    try:
        while True:
            s.sendall(chunk)
            time.sleep(seconds)
    except OSError: pass
def sip(s):
    try:
        while s.recv(1): time.sleep(0.5)
    except OSError: pass
def slowly(s, chunk):
    try:
        while True:
            for byte in chunk:
                s.sendall(bytes([byte]))
                time.sleep(0.1)
    except OSError: pass
)";

// Python source that sends the greeting unasked and then answers one command, `USER`, with 230, so
// no password is asked for. The backslashes are doubled so that Python gets the escapes `\r\n`,
// not a raw line break inside its literal.
constexpr char kLogin[] = "c.sendall(b'220 Hi\\r\\n')\nanswer('230 In')\n";

// One misbehaving peer and the failure that it must cause. In the table `greets` and `act` go
// together: without the login the script handles the connection from its first byte and `act` is
// null, because `Connect()` itself has to fail.
struct Hostile {
    const char* name;
    bool greets;
    const char* peer;
    /// Runs on a connected client and gives the error it ended with.
    std::function<qzProtoError(qzFTP&)> act;
    /// Data that never ends is a bad reply, data that never comes is the network's fault, and a
    /// reply that is no answer is a refusal.
    qzProtoError expected;
};

// For peers that spoil the reply to `PWD`. The folder must come back empty even though the lines
// that did arrive carry a quoted path.
qzProtoError PwdError(qzFTP& ftp) {
    EXPECT_EQ(ftp.Pwd(), "");
    // Whatever it sends later would be taken for the answer to the next command.
    EXPECT_FALSE(ftp.IsConnected()) << "a peer out of step stays connected";
    return ftp.GetError();
}

// The array must stay empty even if complete names had come before the failure, as in the case
// that sends `a` and `b` and then answers 426. A caller can therefore not mistake part of a
// listing for the whole.
qzProtoError ListError(qzFTP& ftp) {
    qzArrayString names;
    EXPECT_FALSE(ftp.GetList(names));
    EXPECT_TRUE(names.IsEmpty());
    return ftp.GetError();
}

// A failure may show when the transfer starts, as a null stream, or while it is read, as the state
// of the stream. Both are turned into one error value. A stream that ends normally gives
// `qzPROTOERR_NONE`, which no case expects, so a false end fails the test.
qzProtoError DownloadError(qzFTP& ftp) {
    const std::unique_ptr<qzInputStream> download(ftp.GetInputStream("f"));
    if (!download)
        return ftp.GetError();
    EXPECT_EQ(ReadRest(*download), "");
    return download->GetStreamError() == qzSTREAM_AT_END ? qzPROTOERR_NONE : qzPROTOERR_NETWORK;
}

/// A file that comes a byte a second, within every wait's timeout, fails within its deadline.
qzProtoError TrickledDownloadError(qzFTP& ftp) {
    // Owned here, so it is destroyed before the function returns. Whatever ending the transfer
    // costs thus falls within the time that the test measures.
    const std::unique_ptr<qzInputStream> download(ftp.GetInputStream("f"));
    if (!download)
        return ftp.GetError();
    char block[qzPROTO_TRANSFER_BLOCK];
    // Asks for a whole block at once. With one byte a second and a timeout of 3 seconds no single
    // wait expires, so only a deadline on the block as a whole can end this call.
    download->Read(block, sizeof block);
    EXPECT_LT(download->LastRead(), sizeof block);
    EXPECT_EQ(download->GetStreamError(), qzSTREAM_READ_FAILED);
    // It stays failed, rather than waiting on.
    EXPECT_EQ(download->Read(block, 1).LastRead(), 0u);
    // The failure was checked on the stream, so the value that the table expects is returned
    // directly instead of being read from the client.
    return qzPROTOERR_NETWORK;
}

/// A file that the server takes a byte at a time, within every wait's timeout, fails within the
/// deadline of the block that does not pass.
qzProtoError SlowUploadError(qzFTP& ftp) {
    const std::unique_ptr<qzOutputStream> upload(ftp.GetOutputStream("f"));
    if (!upload)
        return ftp.GetError();
    // More than the system buffers for a connection.
    const std::string file(16 << 20, 'u');
    // 16 MiB, or 16,777,216 bytes, fits easily in `unsigned`. The peer's `sip()` takes one byte
    // every half second, so once the buffers are full the rest can't pass in time and the write
    // has to come up short.
    upload->Write(file.data(), static_cast<unsigned>(file.size()));
    EXPECT_LT(upload->LastWrite(), file.size());
    EXPECT_EQ(upload->GetStreamError(), qzSTREAM_WRITE_FAILED);
    return qzPROTOERR_NETWORK;
}

TEST(HostileFtp, StopsReadingWithinItsTimeoutAndMemory) {
    // Created once before the loop, so the growth is measured over all the cases together and not
    // anew for each.
    const PeakGrowth memory;
    // The scripts follow the order in which the client sends its commands: a listing needs just
    // the data connection and a 150, while a transfer is preceded by an answer to `TYPE I`. The
    // closing 426 and 226 of the two trickled transfers and the silent download answer the command
    // that aborts them.
    const Hostile cases[] = {
        {"one endless greeting line", false, "endless(c, b'x' * 4096)", nullptr, qzPROTOERR_REPLY},
        {"an endless greeting", false, "endless(c, b'220-Welcome\\r\\n' * 512)", nullptr,
         qzPROTOERR_REPLY},
        {"a code that is not three digits", false,
         "c.sendall(b'22- Hi\\r\\n')\nanswer('230 In')\nc.recv(1)", nullptr, qzPROTOERR_REPLY},
        {"endless preliminary replies", false,
         "c.sendall(b'220 Hi\\r\\n')\nlines.readline()\nendless(c, b'150 Wait\\r\\n' * 512)",
         nullptr, qzPROTOERR_REFUSED},
        {"an endless folder reply", true, "lines.readline()\nendless(c, b'257-\"/\"\\r\\n' * 512)",
         PwdError, qzPROTOERR_REPLY},
        {"a greeting that trickles in", false, "slowly(c, b'120 Not yet\\r\\n')", nullptr,
         qzPROTOERR_NETWORK},
        {"a reply that trickles in", true, "lines.readline()\nslowly(c, b'257-\"/\"\\r\\n')",
         PwdError, qzPROTOERR_NETWORK},
        {"a reply that stops before its last line", true,
         "lines.readline()\nc.sendall(b'257-\"/\"\\r\\n')\nc.recv(1)", PwdError,
         qzPROTOERR_NETWORK},
        {"a listing without line ends", true,
         "data = passive()\nanswer('150 Here')\nendless(data, b'x' * 4096)\n"
         "c.sendall(b'426 Cut\\r\\n')",
         ListError, qzPROTOERR_REPLY},
        {"an endless listing", true,
         "data = passive()\nanswer('150 Here')\nendless(data, b'f\\r\\n' * 4096)\n"
         "c.sendall(b'426 Cut\\r\\n')",
         ListError, qzPROTOERR_REPLY},
        {"a listing that trickles in", true,
         "data = passive()\nanswer('150 Here')\nevery(data, b'f\\r\\n', 2)\n"
         "c.sendall(b'426 Cut\\r\\n')",
         ListError, qzPROTOERR_NETWORK},
        {"a listing that trickles in, asked for a file", true,
         "data = passive()\nanswer('150 Here')\nevery(data, b'f\\r\\n', 2)\n"
         "c.sendall(b'426 Cut\\r\\n')",
         [](qzFTP& ftp) {
             // `GetFileSize()` begins by listing the name, so the listing that trickles in stops
             // it before any `SIZE` is sent. It reports -1, and the cause stays in `GetError()`.
             EXPECT_EQ(ftp.GetFileSize("f"), -1);
             return ftp.GetError();
         },
         qzPROTOERR_NETWORK},
        {"a listing broken off", true,
         "data = passive()\nanswer('150 Here')\ndata.sendall(b'a\\r\\nb\\r\\n')\n"
         "data.close()\nc.sendall(b'426 Cut\\r\\n')\nc.recv(1)",
         ListError, qzPROTOERR_REFUSED},
        {"a download that trickles in", true,
         "answer('200 Binary')\ndata = passive()\nanswer('150 Here')\n"
         "threading.Thread(target=every, args=(data, b'x', 1), daemon=True).start()\n"
         "answer('426 Aborted')\nc.sendall(b'226 Abort done\\r\\n')\nc.recv(1)",
         TrickledDownloadError, qzPROTOERR_NETWORK},
        {"an upload that the server takes slowly", true,
         "answer('200 Binary')\ndata = passive()\nanswer('150 Ready')\n"
         "threading.Thread(target=sip, args=(data,), daemon=True).start()\n"
         "answer('426 Aborted')\nc.sendall(b'226 Abort done\\r\\n')\nc.recv(1)",
         SlowUploadError, qzPROTOERR_NETWORK},
        {"a silent listing", true,
         "data = passive()\nanswer('150 Here')\ndata.recv(1)\nc.sendall(b'426 Cut\\r\\n')",
         ListError, qzPROTOERR_NETWORK},
        {"a silent download", true,
         "answer('200 Binary')\ndata = passive()\nanswer('150 Here')\ndata.recv(1)\n"
         "answer('426 Aborted')\nc.sendall(b'226 Abort done\\r\\n')",
         DownloadError, qzPROTOERR_NETWORK},
    };
    for (const Hostile& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        // Each case gets its own server, as its script serves a single connection. It is declared
        // before the client, so the client is destroyed first, while the server object still
        // exists.
        const ScriptedServer server(kPeer + (hostile.greets ? kLogin : "") + hostile.peer);
        qzFTP ftp;
        // Set before connecting, since several of the peers already misbehave in their greeting.
        ftp.SetTimeout(kTimeout);
        // Taken after the server has been constructed, so that its construction does not count
        // against the client.
        const ULONGLONG began = ::GetTickCount64();
        const bool connected = ftp.Connect(Loopback(server.Port()));
        // With no `act` the error is the one that `Connect()` left behind.
        const qzProtoError error = hostile.act ? hostile.act(ftp) : ftp.GetError();
        // The whole exchange may take several timeouts, not one, as a trickling peer is stopped by
        // the limit of `qzPROTO_REPLY_TIMEOUTS` waits. The timeout is converted from seconds to
        // the milliseconds of the tick count.
        EXPECT_LT(::GetTickCount64() - began, qzPROTO_REPLY_TIMEOUTS * kTimeout * 1000 + kSlackMs);
        EXPECT_EQ(connected, hostile.act != nullptr);
        EXPECT_EQ(error, hostile.expected);
        EXPECT_LT(memory.Bytes(), kMemorySlack);
    }
}

// Closing a socket with a linger time of zero sends a reset instead of an orderly end. The script
// does so in its second round, after all the data has been acknowledged, so the client has the
// same bytes in both rounds.
TEST(HostileFtp, TakesAResetDataConnectionForACutNotAnEnd) {
    // The server claims success either way, so that only the way the data ends tells them apart.
    const ScriptedServer server(kPeer + kLogin + R"(
import fcntl, termios
def unsent(s):
    return struct.unpack('i', fcntl.ioctl(s, termios.TIOCOUTQ, b'    '))[0]
def end(data, ending):
    if ending == 'reset':
        # All of it in the client's hands first, since a reset throws away what is still unsent.
        deadline = time.time() + 30
        while unsent(data) and time.time() < deadline:
            time.sleep(0.01)
        data.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
    data.close()
    c.sendall(b'226 Done\r\n')
for ending in ('close', 'reset'):
    data = passive()
    answer('150 Listing')
    data.sendall(b'a\r\nb\r\n')
    end(data, ending)
    if ending == 'close': answer('200 Binary')
    data = passive()
    answer('150 Sending')
    data.sendall(b'content')
    end(data, ending)
answer('225 Nothing to abort')
answer('221 Bye')
)");
    qzFTP ftp;
    ftp.SetTimeout(kTimeout);
    ASSERT_TRUE(ftp.Connect(Loopback(server.Port())));
    // Must run in the order of the script's `('close', 'reset')`. The script answers `TYPE I` in
    // the first round only, because the client does not repeat it once the connection is in binary
    // mode.
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        qzArrayString names;
        EXPECT_EQ(ftp.GetList(names), !reset);
        // Both names arrive in either round, yet after a reset none may be handed out, although
        // the server reported 226.
        EXPECT_EQ(names.GetCount(), reset ? 0u : 2u);
        EXPECT_EQ(ftp.GetError(), reset ? qzPROTOERR_NETWORK : qzPROTOERR_NONE);
        const std::unique_ptr<qzInputStream> download(ftp.GetInputStream("f"));
        ASSERT_TRUE(download);
        const std::string received = ReadRest(*download);
        EXPECT_EQ(download->GetStreamError(), reset ? qzSTREAM_READ_FAILED : qzSTREAM_AT_END);
        // How much can still be read before the reset shows is left open, so the content is
        // compared only after an orderly close.
        if (!reset) {
            EXPECT_EQ(received, "content");
        }
    }
    ftp.Close();
    // The single `ABOR` belongs to the download that was reset. The one that reached its end is
    // followed directly by the next `PASV`.
    EXPECT_EQ(server.Finish(), "USER anonymous|PASV|NLST|TYPE I|PASV|RETR f|PASV|NLST|PASV|RETR f|"
                               "ABOR|QUIT|");
}

TEST(HostileFtp, TakesLinesUpToTheBoundAndNotOneByteMore) {
    const ScriptedServer server(kPeer + kLogin + R"(
for extra in (0, 1):
    with passive() as data:
        answer('150 Here')
        data.sendall(b'x' * (8192 + extra) + b'\r\nlast\r\n')
    c.sendall(b'226 Done\r\n')
answer('211-' + 'y' * 8188 + '\r\n' + ('211-' + 'z' * 1000 + '\r\n') * 250 + '211 End')
answer('200 ' + 'x' * 8189)
)");
    qzFTP ftp;
    ftp.SetTimeout(kTimeout);
    ASSERT_TRUE(ftp.Connect(Loopback(server.Port())));
    qzArrayString names;
    // The first listing has a name of 8192 bytes, exactly the bound. The line end does not count
    // towards it.
    ASSERT_TRUE(ftp.GetList(names));
    // One combined check, whose count guards the two indexes after it.
    EXPECT_TRUE(names.GetCount() == 2 && names[0] == qzString('x', qzPROTO_LONGEST_LINE) &&
                names[1] == "last");
    // The name is now 8193 bytes long and the whole listing fails, despite the server's 226. The
    // control connection remains in step, as the `STAT` below shows.
    EXPECT_FALSE(ftp.GetList(names));
    EXPECT_EQ(ftp.GetError(), qzPROTOERR_REPLY);

    // Gives the first digit of the reply code. The first line of this reply is at the bound too:
    // `211-` and 8188 letters make 8192 bytes.
    EXPECT_EQ(ftp.SendCommand("STAT"), '2');
    constexpr unsigned kLines = 250, kLine = 1004, kLast = 7;
    // The lines are kept with one character between them: 8192 + 250 * (1 + 1004) + 1 + 7 =
    // 259,450. The bound therefore applies to a line and not to the reply, which may be far
    // longer.
    EXPECT_EQ(ftp.GetLastResult().Length(),
              qzPROTO_LONGEST_LINE + kLines * (1 + kLine) + 1 + kLast);
    // `200 ` and 8189 letters make 8193 bytes, one too many. On the control connection this is
    // fatal: no reply code is given and the client disconnects, whereas an overlong line in a
    // listing costs only that listing.
    EXPECT_EQ(ftp.SendCommand("NOOP"), 0);
    EXPECT_EQ(ftp.GetError(), qzPROTOERR_REPLY);
    EXPECT_FALSE(ftp.IsConnected());
}

TEST(HostileFtp, KeepsARefusalAsTheLastResult) {
    const ScriptedServer server(kPeer + R"(
c.sendall(b'220 Hi\r\n')
answer('331 Password')
answer('530 Login incorrect')
answer('221 Bye')
welcome()
c.sendall(b'220 Hi\r\n')
answer('230 In')
answer('200 Binary')
for refusal in ('550 No such file', '553 Not allowed', '450 Busy'):
    passive()
    answer(refusal)
answer('502 No passive')
answer('221 Bye')
)");
    qzFTP ftp;
    ftp.SetTimeout(kTimeout);
    ftp.SetPassword("pw");
    EXPECT_FALSE(ftp.Connect(Loopback(server.Port())));
    EXPECT_EQ(ftp.GetError(), qzPROTOERR_REFUSED);
    // The client still sends `QUIT` after the refused password and gets 221 for it, but that
    // answer must not replace the refusal that the caller wants to see.
    EXPECT_EQ(ftp.GetLastResult(), "530 Login incorrect");
    EXPECT_FALSE(ftp.IsConnected());

    // The same client connects again, to the second part of the script. There `USER` is answered
    // with 230, so the password is not sent this time.
    ASSERT_TRUE(ftp.Connect(Loopback(server.Port())));
    // In the order of the script's answers. Each function tells whether the transfer started, and
    // the temporary `unique_ptr` frees a stream that should not have been given.
    const std::pair<const char*, std::function<bool()>> refusals[] = {
        {"550 No such file",
         [&] { return std::unique_ptr<qzInputStream>(ftp.GetInputStream("f")) != nullptr; }},
        {"553 Not allowed",
         [&] { return std::unique_ptr<qzOutputStream>(ftp.GetOutputStream("f")) != nullptr; }},
        {"450 Busy",
         [&] {
             qzArrayString names;
             return ftp.GetList(names);
         }},
        {"502 No passive",
         [&] {
             // Here `PASV` itself is refused, so the client never gets to `NLST`, and the commands
             // checked below end in `PASV|QUIT|`.
             const LogCapture log;
             qzArrayString names;
             return ftp.GetList(names);
         }},
    };
    for (const auto& [reply, start] : refusals) {
        EXPECT_FALSE(start()) << reply;
        EXPECT_EQ(ftp.GetError(), qzPROTOERR_REFUSED) << reply;
        EXPECT_EQ(ftp.GetLastResult(), reply);
    }
    ftp.Close();
    EXPECT_EQ(server.Finish(), "USER anonymous|PASS pw|QUIT|USER anonymous|TYPE I|PASV|RETR f|"
                               "PASV|STOR f|PASV|NLST|PASV|QUIT|");
}

TEST(HostileFtp, FollowsAUrlPathFromTheLoginFolder) {
    const ScriptedServer server(kPeer + R"(
c.sendall(b'220 Hi\r\n')
answer('331 Password')
answer('230 In')
answer('250 Here')
answer('250 Here')
answer('200 Binary')
with passive() as data:
    answer('150 Sending')
    data.sendall(b'content')
c.sendall(b'226 Done\r\n')
answer('221 Bye')
welcome()
c.sendall(b'220 Hi\r\n')
answer('230 In')
answer('550 No such folder')
answer('221 Bye')
)");
    const std::string host = "ftp://ada:pw@" + server.Authority();
    {
        // An escape reaches the server as the character that it stands for, a blank as it is.
        qzURL url((host + "/pub/sub dir/with%20space%2525.txt").c_str());
        // Declared after `url`, so that it is destroyed before it.
        const std::unique_ptr<qzInputStream> stream(url.GetInputStream());
        ASSERT_TRUE(stream);
        EXPECT_EQ(ReadRest(*stream), "content");
        EXPECT_EQ(stream->GetStreamError(), qzSTREAM_AT_END);
    }
    // The block above has ended the first connection, whose `QUIT` the script answers before it
    // welcomes this one. The refused `CWD` must end the attempt: no `RETR` may follow.
    qzURL missing((host + "/gone/f.txt").c_str());
    EXPECT_EQ(missing.GetInputStream(), nullptr);
    EXPECT_EQ(missing.GetError(), qzURLERR_PROTOCOL);
    // The URL reports just that its protocol failed. The reason has to be taken from the protocol
    // object.
    EXPECT_EQ(missing.GetProtocol()->GetError(), qzPROTOERR_REFUSED);
    // `missing` lives until the end of the test, so without this call its `QUIT` would not have
    // been sent when `Finish()` compares the commands.
    missing.GetProtocol()->Close();
    // Each folder of the path has its own `CWD`, without a leading slash, which keeps it relative
    // to the login folder. Escapes are decoded once: `%2525` becomes `%25` and not `%`.
    EXPECT_EQ(server.Finish(),
              "USER ada|PASS pw|CWD pub|CWD sub dir|TYPE I|PASV|RETR with space%25.txt|"
              "QUIT|USER ada|CWD gone|QUIT|");
}

/// The text as a Python string literal.
std::string Quoted(const std::string& text) {
    // Escapes the characters that would break a literal in single quotes. A backslash is passed on
    // as it is, so Python would read it as the start of an escape.
    std::string quoted = "'";
    for (const char ch : text)
        quoted += ch == '\r' ? "\\r" : ch == '\n' ? "\\n" : ch == '\'' ? "\\'" : std::string(1, ch);
    return quoted + "'";
}

TEST(HostileFtp, ReadsSizesAsDecimalDigitsOnly) {
    struct Size {
        const char* reply;
        /// The size field of the detailed listing that is asked for when the reply gives none.
        const char* listed;
        int expected;
    };
    // A leading zero does not mean octal: `0777` is 777 and `017` is 17. A reply that is not
    // purely digits, or is too large, makes the client ask for the detailed listing, whose field
    // obeys the same rules. The largest `int`, 2147483647, is accepted, while 2147483648 is one
    // too many and gives -1.
    const Size sizes[] = {
        {"213 42", nullptr, 42},
        {"213 0777", nullptr, 777},
        {"213 0x10", "0x10", -1},
        {"213 12abc", "12abc", -1},
        {"213 +5", "-5", -1},
        {"213 ", " ", -1},
        {"213 99999999999", "2147483648", -1},
        {"502 No SIZE here", "017", 17},
        {"213-Size\r\n213 2147483647", nullptr, 2147483647},
    };
    // Passes the table on to the script as a Python list, so that both sides go through the same
    // cases. A null `listed` becomes `None`, and the script then expects no `LIST`.
    std::string cases = "CASES = [";
    for (const Size& size : sizes)
        cases +=
            "(" + Quoted(size.reply) + ", " + (size.listed ? Quoted(size.listed) : "None") + "),";
    const ScriptedServer server(kPeer + kLogin + cases + R"(]
def listing(text):
    with passive() as data:
        answer('150 Here')
        data.sendall(text.encode() + b'\r\n')
    c.sendall(b'226 Done\r\n')
for i, (reply, listed) in enumerate(CASES):
    listing('f')
    if i == 0: answer('200 Binary')
    answer(reply)
    if listed is not None: listing('-rw 1 me us %s Jan 1 2001 f' % listed)
answer('221 Bye')
)");
    qzFTP ftp;
    ftp.SetTimeout(kTimeout);
    ASSERT_TRUE(ftp.Connect(Loopback(server.Port())));
    for (const Size& size : sizes)
        EXPECT_EQ(ftp.GetFileSize("f"), size.expected) << size.reply;
    ftp.Close();
    std::string commands = "USER anonymous|";
    for (const Size& size : sizes) {
        // Comparing addresses finds the first element, which works because the loop takes
        // references. `TYPE I` is sent for the first size only, as the mode lasts for the
        // connection.
        commands += "PASV|NLST f|" + std::string(&size == sizes ? "TYPE I|" : "") + "SIZE f|";
        if (size.listed)
            commands += "PASV|LIST f|";
    }
    EXPECT_EQ(server.Finish(), commands + "QUIT|");
}

TEST(HostileFtp, FindsThePassiveNumbersWhereverTheLastLineHasThem) {
    struct Form {
        /// "{}" stands for the six numbers, written with the separator between them.
        const char* reply;
        const char* separator;
        bool connects;
    };
    // A number elsewhere in the text, like the 2 in `mode 2`, or a group on an earlier line must
    // not be taken for the address. The replies that fail have a number above 255, one too large
    // for any integer type, only five numbers, or no commas.
    const Form forms[] = {
        {"227 Entering Passive Mode ({})", ",", true},
        {"227 Entering Passive Mode {}", ",", true},
        {"227 ={}", ",", true},
        {"227 Passive ( {} ).", " , ", true},
        {"227 Passive mode 2 ({})", ",", true},
        {"227-Not (1,2,3,4,5,6) yet\r\n227 Now {}", ",", true},
        {"227 Passive (127,0,0,1,256,1)", ",", false},
        {"227 Passive (127,0,0,1,1000000000000000000000,1)", ",", false},
        {"227 Passive (127,0,0,1,19)", ",", false},
        {"227 Passive (127.0.0.1:5001)", ",", false},
    };
    std::string cases = "CASES = [";
    for (const Form& form : forms)
        cases += "(" + Quoted(form.reply) + ", " + Quoted(form.separator) + ", " +
                 (form.connects ? "True" : "False") + "),";
    // The script names a host other than the loopback, yet the client is expected to connect, so
    // only the port of the reply counts. The port is split by 256: 50000 would be sent as 195 and
    // 80, since 195 * 256 + 80 = 50000.
    const ScriptedServer server(kPeer + kLogin + cases + R"(]
for reply, separator, connects in CASES:
    numbers = (203, 0, 113, 9) + divmod(listener.getsockname()[1], 256)
    answer(reply.replace('{}', separator.join(str(n) for n in numbers)))
    if connects:
        with accept() as data:
            answer('150 Here')
            data.sendall(b'a\r\n')
        c.sendall(b'226 Done\r\n')
answer('221 Bye')
)");
    qzFTP ftp;
    ftp.SetTimeout(kTimeout);
    ASSERT_TRUE(ftp.Connect(Loopback(server.Port())));
    std::string commands = "USER anonymous|";
    for (const Form& form : forms) {
        SCOPED_TRACE(form.reply);
        qzArrayString names;
        EXPECT_EQ(ftp.GetList(names), form.connects);
        if (form.connects) {
            EXPECT_TRUE(names.GetCount() == 1 && names[0] == "a");
        } else {
            // A useless reply to `PASV` fails the listing but not the connection: the next form is
            // tried without a new login.
            EXPECT_EQ(ftp.GetError(), qzPROTOERR_REPLY);
        }
        commands += form.connects ? "PASV|NLST|" : "PASV|";
    }
    ftp.Close();
    EXPECT_EQ(server.Finish(), commands + "QUIT|");
}

TEST(HostileFtp, WaitsOutAGreetingThatSaysTheServerIsNotReady) {
    const ScriptedServer server(kPeer + R"(
trickle(c, b'120 Ready in a moment\r\n')
time.sleep(0.5)
trickle(c, b'120-Still\r\n120 starting\r\n220 Hi\r\n')
answer('230 In')
answer('221 Bye')
)");
    qzFTP ftp;
    ftp.SetTimeout(kTimeout);
    // Neither the single 120 nor the one of two lines ends the greeting. The client has to read on
    // to the 220 before it sends `USER`, for which the script has just one answer.
    ASSERT_TRUE(ftp.Connect(Loopback(server.Port())));
    EXPECT_EQ(ftp.GetLastResult(), "230 In");
    ftp.Close();
    EXPECT_EQ(server.Finish(), "USER anonymous|QUIT|");
}

TEST(HostileFtp, ReadsFoldersAndListedSizesAsTheirFormsMean) {
    const ScriptedServer server(kPeer + kLogin + R"(
answer('257 /home/me is the current folder')
answer('257 "/a ""b"" c" is current')
def listing(text):
    with passive() as data:
        answer('150 Here')
        data.sendall(text.encode() + b'\r\n')
    c.sendall(b'226 Done\r\n')
for line in ('lrwxrwxrwx 1 0 0 7 Jan 1 2001 f -> target', '-rw-r--r-- 1 1000 1000 42 Jan 1 f',
             'drwxr-xr-x 2 ftp ftp 4096 Jan 1 f', '01-01-21  12:00PM  99 f'):
    listing('f')
    if line.startswith('l'): answer('200 Binary')
    answer('502 No SIZE here')
    listing(line)
answer('221 Bye')
)");
    qzFTP ftp;
    ftp.SetTimeout(kTimeout);
    ASSERT_TRUE(ftp.Connect(Loopback(server.Port())));
    // A path without quotes is not accepted, though the code is right. The reply was complete, so
    // the connection stays usable for the second `PWD`.
    EXPECT_EQ(ftp.Pwd(), "");
    EXPECT_EQ(ftp.GetError(), qzPROTOERR_REPLY);
    // A doubled quote inside the path stands for one quote, and the text after the closing quote
    // is ignored. The success also clears the error of the call before.
    EXPECT_EQ(ftp.Pwd(), "/a \"b\" c");
    EXPECT_EQ(ftp.GetError(), qzPROTOERR_NONE);
    // In the order of the script's lines: a link, a file whose date has no year, a folder, and a
    // line that starts with date and time, where the size is the third field instead of the fifth.
    for (const int size : {7, 42, 4096, 99})
        EXPECT_EQ(ftp.GetFileSize("f"), size);
    ftp.Close();
    std::string commands = "USER anonymous|PWD|PWD|";
    for (int i = 0; i < 4; ++i)
        commands += std::string("PASV|NLST f|") + (i == 0 ? "TYPE I|" : "") + "SIZE f|PASV|LIST f|";
    EXPECT_EQ(server.Finish(), commands + "QUIT|");
}

} // namespace
