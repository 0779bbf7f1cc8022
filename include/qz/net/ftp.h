/// \file
/// An FTP client.
#pragma once

#include <qz/net/protocol.h>

#include <memory>

class qzArrayString;
class qzOutputStream;

/// Every call waits for the server. Transfers use passive mode, always with the host of the control
/// connection; while a transfer's stream lives, every command but Abort() fails as busy.
class QZ_API qzFTP : public qzProtocol {
    QZ_CLASS(qzFTP)

public:
    enum TransferMode { MODE_UNSET, MODE_ASCII, MODE_BINARY };

    /// The login is "anonymous", with this user's name and host as password.
    qzFTP();
    ~qzFTP() override;

    bool Close() override;
    /// Both connect and log in.
    bool Connect(const qzSockAddress& address, bool wait = true) override;
    bool Connect(const qzString& host) override;
    bool Abort() override;
    /// Decodes the path's %-escapes. The stream ends with qzSTREAM_AT_END only when the server
    /// confirms the transfer; its size is the announced one, or all ones.
    qzInputStream* GetInputStream(const qzString& path) override;
    qzProtoError GetError() const override { return m_lastError; }
    void SetUser(const qzString& user) override { m_user = user; }
    void SetPassword(const qzString& password) override { m_password = password; }
    /// Deleting the stream completes the file; GetLastResult() then has the server's verdict.
    virtual qzOutputStream* GetOutputStream(const qzString& path);

    /// These two give the first digit of the reply, or 0 when there is no proper one.
    char SendCommand(const qzString& command);
    char GetResult();
    /// The whole of the last reply, its lines joined by LF.
    const qzString& GetLastResult() const { return m_lastResult; }
    /// True for a reply of completion.
    bool DoSimpleCommand(const char* command, const qzString& argument = qzEmptyString);

    bool ChDir(const qzString& dir) { return DoSimpleCommand("CWD", dir); }
    bool MkDir(const qzString& dir) { return DoSimpleCommand("MKD", dir); }
    bool RmDir(const qzString& dir) { return DoSimpleCommand("RMD", dir); }
    /// Empty on failure.
    qzString Pwd();
    bool Rename(const qzString& from, const qzString& to);
    bool RmFile(const qzString& path);

    /// Transfers are binary unless this has been called since the login.
    bool SetTransferMode(TransferMode mode);

    /// One entry for each line of the listing: names only, or with `details` in the server's form.
    bool GetList(qzArrayString& files, const qzString& wildcard = qzEmptyString,
                 bool details = false);
    bool FileExists(const qzString& name);
    /// -1 when it is unknown or does not fit.
    int GetFileSize(const qzString& name);

private:
    friend class qzInputFTPStream;
    friend class qzOutputFTPStream;

    enum class Direction { Down, Up };

    bool Fail(qzProtoError error);
    bool CanSend(const qzString& command);
    bool LogIn();
    std::unique_ptr<qzSocketClient> OpenPassive();
    std::unique_ptr<qzSocketClient> BeginTransfer(const qzString& command, Direction direction);
    bool AwaitTransferReply();
    void EndTransfer(qzSocketBase& data, bool failed);
    int GetListedSize(const qzString& name);

    qzString m_user = "anonymous";
    qzString m_password;
    qzString m_lastResult;
    qzProtoError m_lastError = qzPROTOERR_NONE;
    TransferMode m_mode = MODE_UNSET;

    /// The data socket of the running transfer, which its stream owns.
    qzSocketBase* m_transfer = nullptr;
    Direction m_direction = Direction::Down;
    bool m_transferReplyDue = false;
};
