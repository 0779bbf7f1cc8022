/// \file
/// The addresses that sockets bind and connect to.
#pragma once

#include <qz/core/object.h>
#include <qz/core/string.h>

struct _GAddress;

/// Making an address starts the socket layer.
class QZ_API qzSockAddress : public qzObject {
    QZ_CLASS(qzSockAddress)

public:
    enum Kind { IPV4 = 1, IPV6, LOCAL_PATH };

    qzSockAddress();
    qzSockAddress(const qzSockAddress& other);
    qzSockAddress& operator=(const qzSockAddress& other);
    ~qzSockAddress() override;

    virtual void Clear();
    virtual int Type() const = 0;
    /// A new address that the caller owns.
    virtual qzSockAddress* Clone() const = 0;

    /// The socket layer's record.
    const _GAddress* GetAddress() const { return m_address; }
    /// Keeps a copy.
    void SetAddress(const _GAddress* address);

protected:
    _GAddress* m_address;

private:
    static void Init();
};

/// A host and a port. Whichever is not set is 0: any interface, or a port of the system's choice.
class QZ_API qzIPV4address : public qzSockAddress {
    QZ_CLASS(qzIPV4address)

public:
    qzIPV4address() = default;
    /// The copy does not remember the host name; a Clone() does.
    qzIPV4address(const qzIPV4address& other) : qzSockAddress(other) {}
    qzIPV4address& operator=(const qzIPV4address&) = default;

    int Type() const override { return IPV4; }
    qzSockAddress* Clone() const override;

    /// Dotted text, or a name to look up.
    bool Hostname(const qzString& name);
    /// The four octets in network order. Looks their name up.
    bool Hostname(unsigned long address);
    bool LocalHost();
    bool AnyAddress();
    /// The name of a TCP service, or a decimal number from 0 to 65535.
    bool Service(const qzString& name);
    bool Service(unsigned short port);

    /// Looks the name up; empty when there is none.
    qzString Hostname() const;
    /// The name that the host was set by.
    const qzString& GetRememberedHostname() const { return m_rememberedName; }
    /// The host as dotted text.
    qzString IPAddress() const;
    unsigned short Service() const;

private:
    qzString m_rememberedName;
};
