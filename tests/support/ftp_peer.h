// The start of a scripted FTP server, for the tests of the FTP client.
#pragma once

namespace qz::test {

/// Statements for a ScriptedServer. `welcome()` takes the next control connection as `c`, which
/// the first one already is; `answer()` prints the command that comes and sends a reply; and
/// `passive()` answers PASV and accepts the data connection. Its reply names a host that is not
/// the server's, since the client must connect to the server it talks to, whatever it is told.
constexpr char kFtpPeer[] = R"(
def welcome():
    global c, lines
    c = accept()
    lines = c.makefile('rb')
def answer(text):
    print(lines.readline().decode().strip(), end='|')
    c.sendall(text.encode() + b'\r\n')
def passive():
    answer('227 Passive (203,0,113,9,%d,%d)' % divmod(listener.getsockname()[1], 256))
    return accept()
welcome()
)";

} // namespace qz::test
