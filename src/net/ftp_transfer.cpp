// Data connections: downloads, uploads, listings, and the sizes read from them.

#include <qz/net/ftp.h>

#include <qz/core/log.h>
#include <qz/core/string_array.h>
#include <qz/core/tokenizer.h>
#include <qz/core/translate.h>
#include <qz/net/socket_stream.h>
#include <qz/net/url.h>

#include "net/decimal.h"
#include "net/ftp_reply.h"
#include "net/transfer_blocks.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

using namespace qz;

namespace {

/// The longest that a download waits for data, unless the connection's own timeout is shorter.
constexpr long kDownloadTimeout = 60;
constexpr unsigned kListingBlock = 16 * 1024;
constexpr int kUnknownSize = -1;
/// Where the text of a reply's line begins, after its code and separator.
constexpr size_t kReplyTextStart = 4;
constexpr size_t kPassiveNumbers = 6;
/// The reply to ABOR when no transfer was running.
constexpr const char* kNoTransferToAbort = "225";

constexpr char kDigits[] = "0123456789";

std::string_view ViewOf(const qzString& text) {
    return {text.c_str(), text.Length()};
}

int ParseSize(std::string_view digits) {
    const auto size = ParseDecimal(digits, INT_MAX);
    return size ? static_cast<int>(*size) : kUnknownSize;
}

int ParseSizeField(const qzString& line, int index) {
    qzStringTokenizer fields(line);
    while (index-- > 0)
        fields.GetNextToken();
    return ParseSize(ViewOf(fields.GetNextToken()));
}

/// The digits that begin the text, after any blanks.
std::string_view LeadingDigits(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return text.substr(0, text.find_first_not_of(kDigits));
}

/// "n,n,n,n,n,n" at the start of the text, with or without blanks around the commas.
std::optional<std::array<std::string_view, kPassiveNumbers>> SplitNumbers(std::string_view text) {
    std::array<std::string_view, kPassiveNumbers> numbers;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
            if (text.empty() || text.front() != ',')
                return std::nullopt;
            text.remove_prefix(1);
        }
        numbers[i] = LeadingDigits(text);
        if (numbers[i].empty())
            return std::nullopt;
        text.remove_prefix(numbers[i].data() + numbers[i].size() - text.data());
    }
    return numbers;
}

/// From the six numbers h1,h2,h3,h4,p1,p2 wherever they stand in the last line of a 227 reply, as
/// servers differ in what they put around them. The host is checked but never used: a server
/// could name any.
std::optional<unsigned short> ParsePassivePort(const qzString& reply) {
    std::string_view text = ViewOf(reply);
    if (const size_t lastLineFeed = text.rfind('\n'); lastLineFeed != text.npos)
        text.remove_prefix(lastLineFeed + 1);
    text.remove_prefix(std::min(kReplyTextStart, text.size()));
    for (size_t at = text.find_first_of(kDigits); at != text.npos;
         at = text.find_first_of(kDigits, text.find_first_not_of(kDigits, at))) {
        const auto numbers = SplitNumbers(text.substr(at));
        if (!numbers)
            continue;
        unsigned short port = 0;
        for (const std::string_view number : *numbers) {
            const auto value = ParseDecimal(number, UCHAR_MAX);
            if (!value)
                return std::nullopt;
            port = static_cast<unsigned short>(port << CHAR_BIT | *value);
        }
        return port;
    }
    return std::nullopt;
}

/// A line of a Unix listing begins with the kind of the entry and its permissions: "-rw-r--r--"
/// for a file, "lrwxrwxrwx" for a link, "drwxr-xr-x" for a folder. Its size is the fifth field,
/// whatever the kind; a line of another form begins with a date.
bool IsUnixListingLine(const qzString& line) {
    return line.Length() >= 2 && std::strchr("-dlcbps", line[0]) && std::strchr("rwx-", line[1]);
}

/// Whether the reply's last parenthesis holds a length, and not an address or part of a name.
bool PromisesSize(const qzString& reply) {
    return reply.AfterLast('(').AfterFirst(' ').Lower().StartsWith("bytes)");
}

/// Adds the lines that end in CR LF; a lone LF stays in its line and an unfinished last line is
/// dropped. Each byte is looked at once, and only one unfinished line is kept.
qzProtoError ReadListing(qzSocketBase& data, qzArrayString& lines) {
    std::string pending;
    qzUint64 total = 0;
    char block[kListingBlock];
    while (const qzUint32 count = data.Read(block, sizeof block).LastCount()) {
        total += count;
        if (total > qzFTP_LONGEST_LISTING)
            return qzPROTOERR_REPLY;
        std::string_view rest(block, count);
        for (size_t end; (end = rest.find('\n')) != rest.npos; rest.remove_prefix(end + 1)) {
            pending.append(rest.substr(0, end));
            if (pending.empty() || pending.back() != '\r') {
                pending += '\n';
                continue;
            }
            pending.pop_back();
            if (pending.size() > qzPROTO_LONGEST_LINE || lines.GetCount() >= qzFTP_MOST_LISTED)
                return qzPROTOERR_REPLY;
            lines.Add(qzString(pending));
            pending.clear();
        }
        pending.append(rest);
        // The line may already hold the CR of its end.
        if (pending.size() > qzPROTO_LONGEST_LINE + 1)
            return qzPROTOERR_REPLY;
    }
    // A listing ends when the server closes, never when a wait runs out.
    return data.IsAtEnd() ? qzPROTOERR_NONE : qzPROTOERR_NETWORK;
}

} // namespace

class qzInputFTPStream : public qzSocketInputStream {
public:
    qzInputFTPStream(qzFTP& ftp, std::unique_ptr<qzSocketClient> data, int size)
        : qzSocketInputStream(*data), m_ftp(ftp), m_data(std::move(data)), m_size(size),
          m_sizeIsPromised(ftp.m_mode != qzFTP::MODE_ASCII && PromisesSize(ftp.m_lastResult)) {}
    ~qzInputFTPStream() override {
        m_ftp.EndTransfer(*m_data, GetStreamError() == qzSTREAM_READ_FAILED);
    }

    unsigned GetSize() const override { return m_size; }

    /// A transfer that has ended, whole or failed, says so to the read that found its end.
    bool CanRead() const override { return m_ending || qzSocketInputStream::CanRead(); }

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override {
        char* const bytes = static_cast<char*>(buffer);
        const unsigned count =
            m_ending ? 0 : MoveByBlocks(*m_data, size, [&](unsigned offset, unsigned block) {
                return qzSocketInputStream::OnSysRead(bytes + offset, block);
            });
        m_received += count;
        if (!m_ending && m_data->IsAtEnd())
            m_ending = IsWhole() ? qzSTREAM_AT_END : qzSTREAM_READ_FAILED;
        // A block that did not come in time, or a reset, ends the transfer for good.
        else if (!m_ending && m_lastError == qzSTREAM_READ_FAILED)
            m_ending = qzSTREAM_READ_FAILED;
        if (m_ending)
            m_lastError = count > 0 ? qzSTREAM_OK : *m_ending;
        return count;
    }

private:
    /// A server also closes the data connection when the transfer fails.
    bool IsWhole() {
        return m_ftp.m_transfer == m_data.get() && m_ftp.AwaitTransferReply() &&
               (!m_sizeIsPromised || m_received >= m_size);
    }

    qzFTP& m_ftp;
    std::unique_ptr<qzSocketClient> m_data;
    int m_size;
    /// Never in text mode, where the length changes on the way.
    bool m_sizeIsPromised;
    qzInt64 m_received = 0;
    std::optional<qzStreamError> m_ending;
};

class qzOutputFTPStream : public qzSocketOutputStream {
public:
    qzOutputFTPStream(qzFTP& ftp, std::unique_ptr<qzSocketClient> data)
        : qzSocketOutputStream(*data), m_ftp(ftp), m_data(std::move(data)) {}
    ~qzOutputFTPStream() override { m_ftp.EndTransfer(*m_data, m_failed); }

protected:
    unsigned OnSysWrite(const void* buffer, unsigned size) override {
        const char* const bytes = static_cast<const char*>(buffer);
        // A server that stopped taking the file in time has lost it.
        const unsigned count =
            m_failed ? 0 : MoveByBlocks(*m_data, size, [&](unsigned offset, unsigned block) {
                return qzSocketOutputStream::OnSysWrite(bytes + offset, block);
            });
        m_failed = m_failed || count != size;
        if (m_failed)
            m_lastError = qzSTREAM_WRITE_FAILED;
        return count;
    }

private:
    qzFTP& m_ftp;
    std::unique_ptr<qzSocketClient> m_data;
    bool m_failed = false;
};

std::unique_ptr<qzSocketClient> qzFTP::OpenPassive() {
    if (!DoSimpleCommand("PASV")) {
        qzLogError("%s", qzTranslate("The FTP server doesn't support passive mode."));
        // A refusal, as one of the command that was to follow would be.
        if (m_lastError == qzPROTOERR_NONE)
            Fail(qzPROTOERR_REFUSED);
        return nullptr;
    }
    const auto port = ParsePassivePort(m_lastResult);
    qzIPV4address address;
    auto data = std::make_unique<qzSocketClient>();
    data->SetTimeout(GetTimeout());
    if (port && GetPeer(address) && address.Service(*port) && data->Connect(address))
        return data;
    Fail(port ? qzPROTOERR_NETWORK : qzPROTOERR_REPLY);
    return nullptr;
}

std::unique_ptr<qzSocketClient> qzFTP::BeginTransfer(const qzString& command, Direction direction) {
    if (!CanSend(command) || (m_mode == MODE_UNSET && !SetTransferMode(MODE_BINARY)))
        return nullptr;
    auto data = OpenPassive();
    if (!data)
        Fail(qzPROTOERR_NETWORK);
    if (!data || !StartTransfer(command))
        return nullptr;
    data->SetFlags(qzSOCKET_WAITALL);
    m_transfer = data.get();
    m_direction = direction;
    m_transferReplyDue = true;
    return data;
}

bool qzFTP::StartTransfer(const qzString& command) {
    const char reply = SendCommand(command);
    if (reply != kFtpStarted && reply != kFtpNoReply)
        Fail(qzPROTOERR_REFUSED);
    return reply == kFtpStarted;
}

bool qzFTP::AwaitTransferReply() {
    return std::exchange(m_transferReplyDue, false) && GetResult() == kFtpCompleted;
}

void qzFTP::EndTransfer(qzSocketBase& data, bool failed) {
    if (m_transfer != &data)
        return;
    if (failed) {
        Abort();
        return;
    }
    data.Close();
    AwaitTransferReply();
    m_transfer = nullptr;
}

bool qzFTP::Abort() {
    qzSocketBase* const data = std::exchange(m_transfer, nullptr);
    if (!data || !std::exchange(m_transferReplyDue, false))
        return true;
    if (!IsConnected()) {
        data->Close();
        return false;
    }
    // A server that is busy sending may not listen until the data connection goes, whereas one
    // that is receiving would take that for the end of a whole file.
    if (m_direction == Direction::Down)
        data->Close();
    char reply = SendCommand("ABOR");
    data->Close();
    // The first reply ends the transfer, either way, unless it says that there was none to end.
    if (reply != kFtpNoReply && !m_lastResult.StartsWith(kNoTransferToAbort))
        reply = GetResult();
    return reply == kFtpCompleted;
}

qzInputStream* qzFTP::GetInputStream(const qzString& path) {
    auto data = BeginTransfer("RETR " + qzURL::ConvertFromURI(path), Direction::Down);
    if (!data)
        return nullptr;
    data->SetTimeout(std::min(kDownloadTimeout, GetTimeout()));
    const int size = m_lastResult.Find('(') == qzNOT_FOUND
                         ? kUnknownSize
                         : ParseSize(LeadingDigits(ViewOf(m_lastResult.AfterLast('('))));
    return new qzInputFTPStream(*this, std::move(data), size);
}

qzInputStream* qzFTP::GetURLStream(const qzString& path) {
    const qzString name = path.AfterLast('/');
    if (name.IsEmpty()) {
        Fail(qzPROTOERR_REFUSED);
        return nullptr;
    }
    // Empty segments, as the one before the leading '/', move nowhere.
    for (const qzString& folder : qzStringTokenize(path.BeforeLast('/'), "/", qzTOKEN_STRTOK)) {
        if (!ChDir(qzURL::ConvertFromURI(folder))) {
            if (m_lastError == qzPROTOERR_NONE)
                Fail(qzPROTOERR_REFUSED);
            return nullptr;
        }
    }
    return GetInputStream(name);
}

qzOutputStream* qzFTP::GetOutputStream(const qzString& path) {
    auto data = BeginTransfer("STOR " + path, Direction::Up);
    return data ? new qzOutputFTPStream(*this, std::move(data)) : nullptr;
}

bool qzFTP::GetList(qzArrayString& files, const qzString& wildcard, bool details) {
    qzString command = details ? "LIST" : "NLST";
    if (!wildcard.IsEmpty())
        command << ' ' << wildcard;
    auto data = CanSend(command) ? OpenPassive() : nullptr;
    if (!data || !StartTransfer(command))
        return false;
    files.Empty();
    qzProtoError cut;
    {
        // However it trickles, a listing ends in time, as a reply does.
        const qzSocketDeadline deadline = TransferDeadline(*data);
        cut = ReadListing(*data, files);
    }
    data.reset();
    const char verdict = GetResult();
    if (cut == qzPROTOERR_NONE && verdict == kFtpCompleted)
        return true;
    // Part of a listing, such as one that the server broke off (426), names nothing for sure.
    files.Empty();
    if (cut != qzPROTOERR_NONE)
        return Fail(cut);
    return verdict == kFtpNoReply ? false : Fail(qzPROTOERR_REFUSED);
}

bool qzFTP::FileExists(const qzString& name) {
    qzArrayString files;
    return GetList(files, name, false) && !files.IsEmpty();
}

int qzFTP::GetFileSize(const qzString& name) {
    if (!FileExists(name))
        return kUnknownSize;
    const TransferMode mode = m_mode;
    SetTransferMode(MODE_BINARY);
    const int size = SendCommand("SIZE " + name) == kFtpCompleted
                         ? ParseSizeField(m_lastResult.AfterLast('\n'), 1)
                         : kUnknownSize;
    if (mode != MODE_UNSET)
        SetTransferMode(mode);
    return size != kUnknownSize ? size : GetListedSize(name);
}

int qzFTP::GetListedSize(const qzString& name) {
    constexpr int kUnixSizeField = 4;
    constexpr int kDosSizeField = 2;
    qzArrayString lines;
    if (!GetList(lines, name, true))
        return kUnknownSize;
    for (const qzString& line : lines) {
        if (line.Upper().Contains(name.Upper()))
            return ParseSizeField(line, IsUnixListingLine(line) ? kUnixSizeField : kDosSizeField);
    }
    return kUnknownSize;
}
