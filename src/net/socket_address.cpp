#include <qz/net/socket_address.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "net/address_record.h"

QZ_ABSTRACT_CLASS(qzSockAddress, qzObject)
QZ_DYNAMIC_CLASS(qzIPV4address, qzSockAddress)

qzSockAddress::qzSockAddress() : m_address(new _GAddress) {
    Init();
}

qzSockAddress::qzSockAddress(const qzSockAddress& other)
    : qzObject(), m_address(new _GAddress(*other.m_address)) {
    Init();
}

qzSockAddress& qzSockAddress::operator=(const qzSockAddress& other) {
    SetAddress(other.m_address);
    return *this;
}

qzSockAddress::~qzSockAddress() {
    delete m_address;
}

void qzSockAddress::Init() {
    if (!qzSocketBase::IsInitialized())
        qzSocketBase::Initialize();
}

void qzSockAddress::Clear() {
    *m_address = _GAddress();
}

void qzSockAddress::SetAddress(const _GAddress* address) {
    *m_address = *address;
}

qzSockAddress* qzIPV4address::Clone() const {
    auto* clone = new qzIPV4address(*this);
    clone->m_rememberedName = m_rememberedName;
    return clone;
}

bool qzIPV4address::Hostname(const qzString& name) {
    if (name.IsEmpty()) {
        qzLogWarning("%s", qzTranslate("Trying to solve a NULL hostname: giving up"));
        return false;
    }
    m_rememberedName = name;
    return GAddress_INET_SetHostName(m_address, name) == qzSOCKET_NO_ERROR;
}

bool qzIPV4address::Hostname(unsigned long address) {
    const bool set = GAddress_INET_SetHostAddress(m_address, address) == qzSOCKET_NO_ERROR;
    m_rememberedName = set ? Hostname() : qzString();
    return set;
}

bool qzIPV4address::LocalHost() {
    return GAddress_INET_SetHostName(m_address, "localhost") == qzSOCKET_NO_ERROR;
}

bool qzIPV4address::AnyAddress() {
    return GAddress_INET_SetAnyAddress(m_address) == qzSOCKET_NO_ERROR;
}

bool qzIPV4address::Service(const qzString& name) {
    return GAddress_INET_SetPortName(m_address, name, "tcp") == qzSOCKET_NO_ERROR;
}

bool qzIPV4address::Service(unsigned short port) {
    return GAddress_INET_SetPort(m_address, port) == qzSOCKET_NO_ERROR;
}

qzString qzIPV4address::Hostname() const {
    char name[1024] = "";
    GAddress_INET_GetHostName(m_address, name, sizeof name);
    return name;
}

qzString qzIPV4address::IPAddress() const {
    const unsigned host = GAddress_INET_GetHostAddress(m_address);
    return qzString::Format("%u.%u.%u.%u", host & 0xFF, host >> 8 & 0xFF, host >> 16 & 0xFF,
                            host >> 24);
}

unsigned short qzIPV4address::Service() const {
    return GAddress_INET_GetPort(m_address);
}
