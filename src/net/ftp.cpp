// The control connection: replies, the login and plain commands.

#include <qz/net/ftp.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/system/utils.h>

#include "net/ftp_reply.h"

QZ_DYNAMIC_CLASS(qzFTP, qzProtocol)

using namespace qz;

namespace {

constexpr unsigned kCodeLength = 3;

qzProtoInfo ftpScheme("ftp", "ftp", true, qzClassOf<qzFTP>());

/// What follows the code: a blank on the last line of a reply, '-' on the first of several.
char SeparatorOf(const qzString& line) {
    return line.Length() > kCodeLength ? line[kCodeLength] : '\0';
}

/// A reply begins with three digits, then its separator; with anything else, the first digit
/// would say nothing.
bool BeginsReply(const qzString& line) {
    for (unsigned i = 0; i < kCodeLength; ++i) {
        if (line.GetChar(i) < '0' || line.GetChar(i) > '9')
            return false;
    }
    return SeparatorOf(line) == ' ' || SeparatorOf(line) == '-';
}

} // namespace

qzFTP::qzFTP() = default;

qzFTP::~qzFTP() {
    qzFTP::Abort();
    qzFTP::Close();
}

bool qzFTP::Fail(qzProtoError error) {
    m_lastError = error;
    return false;
}

bool qzFTP::Connect(const qzString& host) {
    qzIPV4address address;
    if (!address.Hostname(host) || !address.Service("ftp"))
        return Fail(qzPROTOERR_NETWORK);
    return Connect(address, true);
}

bool qzFTP::Connect(const qzSockAddress& address, bool) {
    if (m_transfer)
        return Fail(qzPROTOERR_BUSY);
    m_mode = MODE_UNSET;
    if (!qzProtocol::Connect(address))
        return Fail(qzPROTOERR_NETWORK);
    if (m_user.IsEmpty())
        return Fail(qzPROTOERR_CONNECT);
    if (Greet() == kFtpCompleted && LogIn())
        return true;
    // The caller wants the server's refusal, not the farewell to it.
    const qzProtoError reason = m_lastError == qzPROTOERR_NONE ? qzPROTOERR_REFUSED : m_lastError;
    const qzString refusal = m_lastResult;
    Close();
    m_lastResult = refusal;
    return Fail(reason);
}

char qzFTP::Greet() {
    // A server that is not ready yet says so (120) and greets later; all of it is one reply's wait.
    const qzSocketDeadline deadline = ReplyDeadline();
    char reply = GetResult();
    while (reply == kFtpStarted)
        reply = GetResult();
    return reply;
}

bool qzFTP::LogIn() {
    const char reply = SendCommand("USER " + m_user);
    if (reply != kFtpNeedsMore)
        return reply == kFtpCompleted;
    // Made only when asked for, since finding the host's full name may take a while.
    if (!m_passwordSet)
        SetPassword(qzGetUserId() + '@' + qzGetFullHostName());
    return SendCommand("PASS " + m_password) == kFtpCompleted;
}

bool qzFTP::Close() {
    if (m_transfer)
        return Fail(qzPROTOERR_BUSY);
    if (IsConnected())
        SendCommand("QUIT");
    return qzSocketBase::Close();
}

bool qzFTP::CanSend(const qzString& command) {
    if (m_transfer)
        return Fail(qzPROTOERR_BUSY);
    return FitsOneLine(command) || Fail(qzPROTOERR_REFUSED);
}

char qzFTP::SendCommand(const qzString& command) {
    if (CanSend(command) && (WriteAll(command + "\r\n") || Fail(qzPROTOERR_NETWORK)))
        return GetResult();
    return kFtpNoReply;
}

char qzFTP::GetResult() {
    const qzSocketDeadline deadline = ReplyDeadline();
    m_lastResult.Empty();
    qzString line;
    if (!ReadReplyLine(line))
        return kFtpNoReply;
    m_lastResult = line;
    if (!BeginsReply(line)) {
        Fail(qzPROTOERR_REPLY);
        return kFtpNoReply;
    }

    const qzString code = line.Left(kCodeLength);
    while (SeparatorOf(line) != ' ' || line.Left(kCodeLength) != code) {
        if (!ReadReplyLine(line))
            return kFtpNoReply;
        m_lastResult << '\n' << line;
    }
    return code[0];
}

bool qzFTP::ReadReplyLine(qzString& line) {
    m_lastError = ReadLine(line);
    if (m_lastError == qzPROTOERR_NONE &&
        m_lastResult.Length() + line.Length() > qzFTP_LONGEST_REPLY)
        m_lastError = qzPROTOERR_REPLY;
    // A peer that talks past the bounds, or stops within a reply, is out of step with us for
    // good: the rest of that reply would be taken for the answer to the next command.
    if (m_lastError != qzPROTOERR_NONE)
        qzSocketBase::Close();
    return m_lastError == qzPROTOERR_NONE;
}

bool qzFTP::DoSimpleCommand(const char* command, const qzString& argument) {
    const qzString line = argument.IsEmpty() ? qzString(command) : command + (' ' + argument);
    return SendCommand(line) == kFtpCompleted;
}

qzString qzFTP::Pwd() {
    constexpr unsigned kQuotePosition = kCodeLength + 1;
    qzString path;
    if (!DoSimpleCommand("PWD"))
        return path;
    if (m_lastResult.GetChar(kQuotePosition) != '"') {
        // A path that is not quoted cannot be told from the words around it.
        Fail(qzPROTOERR_REPLY);
        return path;
    }
    // A quote inside the path is doubled.
    for (const char* at = m_lastResult.c_str() + kQuotePosition + 1; *at; ++at) {
        if (*at == '"' && *++at != '"')
            break;
        path += *at;
    }
    return path;
}

bool qzFTP::Rename(const qzString& from, const qzString& to) {
    return CanSend(to) && SendCommand("RNFR " + from) == kFtpNeedsMore &&
           SendCommand("RNTO " + to) == kFtpCompleted;
}

bool qzFTP::RmFile(const qzString& path) {
    return SendCommand("DELE " + path) == kFtpCompleted;
}

bool qzFTP::SetTransferMode(TransferMode mode) {
    if (mode == m_mode)
        return true;
    if (!DoSimpleCommand("TYPE", mode == MODE_ASCII ? "A" : "I")) {
        qzLogError(qzTranslate("Failed to set FTP transfer mode to %s."),
                   qzTranslate(mode == MODE_ASCII ? "ASCII" : "binary"));
        return false;
    }
    m_mode = mode;
    return true;
}
