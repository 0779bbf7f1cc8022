/// \file
/// Conversations between programs: the interface that the TCP and the DDE classes share.
#pragma once

#include <qz/core/object.h>
#include <qz/core/string.h>

/// Travels with the data: as the clipboard format over DDE, as one byte over TCP.
using qzIPCFormat = int;
constexpr qzIPCFormat qzIPC_TEXT = 1;

/// As a size: the data is a string, which is sent with its terminator.
constexpr int qzIPC_STRING_SIZE = -1;

/// One side of a conversation. Applications derive from the TCP or DDE class and override the
/// callbacks. Incoming data lies in the transfer buffer until the next arrives, followed by a zero
/// byte where there is room; data that a caller's own buffer cannot hold is dropped.
class QZ_API qzConnectionBase : public qzObject {
    QZ_CLASS(qzConnectionBase)

public:
    qzConnectionBase() = default;
    /// Uses the caller's transfer buffer, which it never grows or frees.
    qzConnectionBase(char* buffer, int size);
    /// The copy borrows the original's buffer.
    qzConnectionBase(const qzConnectionBase& other);
    qzConnectionBase& operator=(const qzConnectionBase&) = delete;
    ~qzConnectionBase() override;

    virtual bool Execute(const char* data, int size, qzIPCFormat format = qzIPC_TEXT) = 0;
    virtual bool Execute(const qzString& command);
    /// The answer, in the transfer buffer; null when it is refused.
    virtual char* Request(const qzString& item, int* size = nullptr,
                          qzIPCFormat format = qzIPC_TEXT) = 0;
    virtual bool Poke(const qzString& item, const char* data, int size = qzIPC_STRING_SIZE,
                      qzIPCFormat format = qzIPC_TEXT) = 0;
    virtual bool StartAdvise(const qzString& item) = 0;
    virtual bool StopAdvise(const qzString& item) = 0;
    /// Sends the client a new value of the item.
    virtual bool Advise(const qzString& item, const char* data, int size = qzIPC_STRING_SIZE,
                        qzIPCFormat format = qzIPC_TEXT) = 0;
    /// Ends the conversation. Only the other side gets OnDisconnect().
    virtual bool Disconnect() = 0;

    // The base refuses all of these.
    virtual bool OnExecute(const qzString& topic, char* data, int size, qzIPCFormat format);
    /// The answer is copied at once. `*size` comes as qzIPC_STRING_SIZE.
    virtual char* OnRequest(const qzString& topic, const qzString& item, int* size,
                            qzIPCFormat format);
    virtual bool OnPoke(const qzString& topic, const qzString& item, char* data, int size,
                        qzIPCFormat format);
    virtual bool OnStartAdvise(const qzString& topic, const qzString& item);
    virtual bool OnStopAdvise(const qzString& topic, const qzString& item);
    virtual bool OnAdvise(const qzString& topic, const qzString& item, char* data, int size,
                          qzIPCFormat format);
    /// Both implementations delete the connection here, possibly inside one of its own calls.
    virtual bool OnDisconnect() = 0;

    bool IsConnected() const { return m_connected; }
    const qzString& GetTopic() const { return m_topic; }

    /// Null when the buffer is too small and cannot grow. Growing loses its contents.
    char* GetBufferAtLeast(size_t size);

protected:
    /// The bytes that a caller's data and size stand for.
    static std::string_view OutgoingBytes(const char* data, int size);
    /// Copies the bytes to the transfer buffer; null when they do not fit.
    char* StoreIncoming(std::string_view bytes);
    /// Frees the transfer buffer if the library owns it and it is larger than `size`.
    void ReleaseBufferAbove(size_t size);
    /// The size of the transfer buffer if the library owns it, else 0.
    size_t OwnedBufferBytes() const { return m_ownsBuffer ? m_bufferSize : 0; }

    bool m_connected = true;
    qzString m_topic;

private:
    char* m_buffer = nullptr;
    size_t m_bufferSize = 0;
    bool m_ownsBuffer = true;
};

class QZ_API qzServerBase : public qzObject {
    QZ_CLASS(qzServerBase)

public:
    virtual bool Create(const qzString& service) = 0;
    /// A new connection for the conversation, or null to refuse the topic.
    virtual qzConnectionBase* OnAcceptConnection(const qzString& topic) = 0;
};

class QZ_API qzClientBase : public qzObject {
    QZ_CLASS(qzClientBase)

public:
    virtual bool ValidHost(const qzString& host) = 0;
    /// The connection made by OnMakeConnection(), or null.
    virtual qzConnectionBase* MakeConnection(const qzString& host, const qzString& service,
                                             const qzString& topic) = 0;
    virtual qzConnectionBase* OnMakeConnection() = 0;
};
