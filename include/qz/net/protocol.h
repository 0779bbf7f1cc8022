/// \file
/// The base of the client protocols, their registry, and the protocol of local files.
#pragma once

#include <qz/net/socket.h>

class qzInputStream;

/// The longest line, without its CR LF, that qzProtocol::ReadLine() takes from a peer.
constexpr unsigned qzPROTO_LONGEST_LINE = 8192;

/// However slowly it trickles in, a whole reply, or the head of a response, must arrive within this
/// many of the socket's timeouts.
constexpr unsigned qzPROTO_REPLY_TIMEOUTS = 2;
/// A transfer, however it trickles, moves the bytes of a file at least this many at a time within
/// qzPROTO_REPLY_TIMEOUTS timeouts of its connection, and a whole FTP listing arrives within as
/// many. So no read or write of a transfer's stream, and no listing, waits on a peer for longer.
constexpr unsigned qzPROTO_TRANSFER_BLOCK = 64 * 1024;

enum qzProtoError {
    qzPROTOERR_NONE = 0,
    qzPROTOERR_NETWORK = 1,
    qzPROTOERR_REPLY = 2,   ///< The peer's reply is malformed.
    qzPROTOERR_CONNECT = 3, ///< There is no connection, or nothing to make one with.
    qzPROTOERR_REFUSED = 6, ///< By the server; or unsent, for holding a line end or a zero byte.
    qzPROTOERR_BUSY = 9     ///< A transfer is running.
};

class QZ_API qzProtocol : public qzSocketClient {
    QZ_CLASS(qzProtocol)

public:
    /// Always waits.
    bool Connect(const qzSockAddress& address, bool wait = true) override;
    virtual bool Connect(const qzString& host);
    virtual qzProtoError ReadLine(qzString& line) { return ReadLine(this, line); }
    virtual bool Abort() = 0;
    /// A new stream, which the caller deletes before this object; null on failure.
    virtual qzInputStream* GetInputStream(const qzString& path) = 0;
    virtual qzProtoError GetError() const = 0;
    virtual qzString GetContentType() const { return {}; }
    virtual void SetUser(const qzString&) {}
    virtual void SetPassword(const qzString&) {}

    /// Closes the connection and makes another to the same peer.
    bool Reconnect();

    /// Reads up to the next CR LF and gives what arrived after it back to the socket. Fails with
    /// qzPROTOERR_REPLY past qzPROTO_LONGEST_LINE. On failure `line` holds what did arrive.
    static qzProtoError ReadLine(qzSocketBase* socket, qzString& line);

protected:
    /// Whether the text can stand in a request without ending its line.
    static bool FitsOneLine(const qzString& text);
    /// Writes all of the text, whatever the flags.
    bool WriteAll(const qzString& text);
    /// For the lifetime of one whole reply.
    qzSocketDeadline ReplyDeadline();
};

/// Reads a line of at most 2048 bytes that ends in LF or CR LF. It reads ahead and gives the
/// surplus back to the socket, so it is not for sockets with qzSOCKET_WAITALL.
QZ_API qzProtoError GetLine(qzSocketBase* socket, qzString& line);

/// Registers a protocol class for a URL scheme, for as long as this object lives. Make the records
/// while the program starts, on the main thread, before any other thread makes a qzURL; from then
/// on every thread reads the registry, and a URL takes copies of a record's strings of its own.
class QZ_API qzProtoInfo : public qzObject {
    QZ_CLASS(qzProtoInfo)

public:
    /// `service` is the port of URLs that name none, and may be null.
    qzProtoInfo(const char* name, const char* service, bool needsHost, qzClassInfo* protocolClass);
    qzProtoInfo(const qzProtoInfo&) = delete;
    qzProtoInfo& operator=(const qzProtoInfo&) = delete;
    ~qzProtoInfo() override;

private:
    friend class qzURL;

    qzProtoInfo* m_next;
    qzString m_name;
    qzString m_service;
    qzClassInfo* m_class;
    bool m_needsHost;
};

/// The scheme "file". It connects nowhere.
class QZ_API qzFileProto : public qzProtocol {
    QZ_CLASS(qzFileProto)

public:
    bool Abort() override { return true; }
    /// Takes the path literally. Never null: the stream tells whether the file could be opened.
    qzInputStream* GetInputStream(const qzString& path) override;
    qzProtoError GetError() const override { return qzPROTOERR_NONE; }
};
