/// \file
/// An FTP client.
#pragma once

#include <qz/net/protocol.h>

#include <memory>

class qzArrayString;
class qzOutputStream;

/// The most text that one reply may hold, its line ends counted.
constexpr unsigned qzFTP_LONGEST_REPLY = 256 * 1024;
/// The most that a listing may hold: bytes with their line ends, and lines.
constexpr unsigned qzFTP_LONGEST_LISTING = 16 * 1024 * 1024;
constexpr unsigned qzFTP_MOST_LISTED = 250'000;

/// Every call waits for the server. Transfers use passive mode, always with the host of the control
/// connection; while a transfer's stream lives, every command but Abort() fails as busy.
class QZ_API qzFTP : public qzProtocol {
    QZ_CLASS(qzFTP)

public:
    enum TransferMode { MODE_UNSET, MODE_ASCII, MODE_BINARY };

    /// The login is "anonymous", with this user's name and host as password unless another is
    /// set. Each object may be made and used in its own thread.
    qzFTP();
    ~qzFTP() override;

    bool Close() override;
    /// Both connect and log in, waiting out a greeting that says the server is not ready yet
    /// (120). A refused greeting or login closes the connection, sets
    /// qzPROTOERR_REFUSED and keeps the refusing reply in GetLastResult().
    bool Connect(const qzSockAddress& address, bool wait = true) override;
    bool Connect(const qzString& host) override;
    bool Abort() override;
    /// Decodes the path's %-escapes. The stream ends with qzSTREAM_AT_END only when the server
    /// confirms the transfer; its size is the announced one, or all ones. A refused RETR sets
    /// qzPROTOERR_REFUSED, and so does a refused STOR in GetOutputStream(). A read or write of
    /// either stream fails, and ends the transfer, when a block of qzPROTO_TRANSFER_BLOCK bytes
    /// does not pass within qzPROTO_REPLY_TIMEOUTS timeouts of the data connection.
    qzInputStream* GetInputStream(const qzString& path) override;
    qzProtoError GetError() const override { return m_lastError; }
    void SetUser(const qzString& user) override { m_user = user; }
    void SetPassword(const qzString& password) override {
        m_password = password;
        m_passwordSet = true;
    }
    /// Deleting the stream completes the file; GetLastResult() then has the server's verdict.
    virtual qzOutputStream* GetOutputStream(const qzString& path);

    /// These two give the first digit of the reply, or 0 when there is no proper one. A reply
    /// longer than qzFTP_LONGEST_REPLY, or a line of it longer than qzPROTO_LONGEST_LINE, fails
    /// with qzPROTOERR_REPLY and closes the connection; so does a reply that stops coming, or that
    /// takes longer than qzPROTO_REPLY_TIMEOUTS timeouts in all, with qzPROTOERR_NETWORK.
    char SendCommand(const qzString& command);
    char GetResult();
    /// The whole of the last reply, its lines joined by LF.
    const qzString& GetLastResult() const { return m_lastResult; }
    /// True for a reply of completion.
    bool DoSimpleCommand(const char* command, const qzString& argument = qzEmptyString);

    bool ChDir(const qzString& dir) { return DoSimpleCommand("CWD", dir); }
    bool MkDir(const qzString& dir) { return DoSimpleCommand("MKD", dir); }
    bool RmDir(const qzString& dir) { return DoSimpleCommand("RMD", dir); }
    /// Empty on failure; a reply that holds no quoted path fails with qzPROTOERR_REPLY.
    qzString Pwd();
    bool Rename(const qzString& from, const qzString& to);
    bool RmFile(const qzString& path);

    /// Transfers are binary unless this has been called since the login.
    bool SetTransferMode(TransferMode mode);

    /// One entry for each line of the listing: names only, or with `details` in the server's form.
    /// A listing past qzFTP_LONGEST_LISTING or qzFTP_MOST_LISTED, or with a line longer than
    /// qzPROTO_LONGEST_LINE, fails with qzPROTOERR_REPLY and leaves `files` empty; so does one that
    /// is not whole within qzPROTO_REPLY_TIMEOUTS timeouts, however it trickles, with
    /// qzPROTOERR_NETWORK. A refused listing, or one that the server does not confirm (such as one
    /// broken off with 426), sets qzPROTOERR_REFUSED and leaves `files` empty.
    bool GetList(qzArrayString& files, const qzString& wildcard = qzEmptyString,
                 bool details = false);
    bool FileExists(const qzString& name);
    /// -1 when it is unknown or does not fit. Only decimal digits are taken for a size. Without
    /// SIZE it is read from the listing: the fifth field of a Unix line (of a link, its own size),
    /// else the third.
    int GetFileSize(const qzString& name);

private:
    friend class qzInputFTPStream;
    friend class qzURL;
    friend class qzOutputFTPStream;

    enum class Direction { Down, Up };

    bool Fail(qzProtoError error);
    /// Closes the connection when the line or the reply is longer than the bounds, or the line
    /// does not come.
    bool ReadReplyLine(qzString& line);
    bool CanSend(const qzString& command);
    /// The first digit of the greeting that follows any word that the server is not ready yet.
    char Greet();
    bool LogIn();
    std::unique_ptr<qzSocketClient> OpenPassive();
    std::unique_ptr<qzSocketClient> BeginTransfer(const qzString& command, Direction direction);
    /// Sets qzPROTOERR_REFUSED when the server answers with anything but a start.
    bool StartTransfer(const qzString& command);
    bool AwaitTransferReply();
    void EndTransfer(qzSocketBase& data, bool failed);
    int GetListedSize(const qzString& name);
    /// A URL's escaped path is relative to the login's folder: each segment but the last is a
    /// folder to change to, and the last is the file.
    qzInputStream* GetURLStream(const qzString& path);

    qzString m_user = "anonymous";
    qzString m_password;
    bool m_passwordSet = false;
    qzString m_lastResult;
    qzProtoError m_lastError = qzPROTOERR_NONE;
    TransferMode m_mode = MODE_UNSET;

    /// The data socket of the running transfer, which its stream owns.
    qzSocketBase* m_transfer = nullptr;
    Direction m_direction = Direction::Down;
    bool m_transferReplyDue = false;
};
