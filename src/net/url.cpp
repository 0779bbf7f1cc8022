#include <qz/net/url.h>

#include <qz/core/critical_section.h>
#include <qz/core/module.h>
#include <qz/net/ftp.h>
#include <qz/net/http.h>
#include <qz/streams/file_system.h>
#include <qz/streams/stream.h>
#include <qz/system/environment.h>
#include <qz/system/utils.h>

#include "core/text_case.h"
#include "net/decimal.h"

#include <cctype>
#include <cstring>
#include <utility>

QZ_ABSTRACT_CLASS(qzURL, qzObject)

qzProtoInfo* qzURL::ms_protocols = nullptr;
qzHTTP* qzURL::ms_proxyDefault = nullptr;
bool qzURL::ms_useDefaultProxy = false;

namespace {

constexpr char kProxyVariable[] = "HTTP_PROXY";
constexpr qzUint64 kHighestPort = 65535;

/// "host:port", also where it is written as a URL, as HTTP_PROXY often is: "http://host:port/".
qzString ProxyAuthority(const qzString& proxy) {
    constexpr char kScheme[] = "http://";
    qzString authority = proxy.Strip(qzString::both);
    if (qz::StartsWithAsciiNoCase(authority.View(), kScheme))
        authority = authority.Mid(std::strlen(kScheme));
    if (authority.EndsWith("/"))
        authority.RemoveLast();
    return authority;
}

/// Guards the default proxy, which URLs made in any thread take.
qzCriticalSection& ProxyLock() {
    static qzCriticalSection lock;
    return lock;
}

bool SetHostAndPort(qzIPV4address& address, const qzString& text) {
    const bool hasHost = address.Hostname(text.BeforeFirst(':'));
    return address.Service(text.AfterFirst(':')) && hasHost;
}

bool IsUnreserved(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           std::string_view("-_.!~*()'").find(ch) != std::string_view::npos;
}

/// What RFC 3986 (2.3) calls unreserved, in ASCII whatever the locale.
bool IsUnreservedInPath(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           (ch != '\0' && std::strchr("-._~", ch));
}

bool IsHexDigit(char ch) {
    return std::isxdigit(static_cast<unsigned char>(ch));
}

/// The path as a URL means it: an escape stays one, in upper case, unless it stands for a letter,
/// a digit or one of "-._~", which need none (RFC 3986, 6.2.2); every other character that a
/// path cannot hold as it is, a '%' that begins no escape among them, is escaped.
qzString EscapedPath(const qzString& text) {
    constexpr char kKept[] = ";/?:@&=+$,";
    qzString path;
    path.Alloc(text.Length());
    for (const char* at = text.begin(); at != text.end(); ++at) {
        if (*at != '%' || !IsHexDigit(at[1]) || !IsHexDigit(at[2])) {
            path += qzURL::ConvertToValidURI(qzString(*at), kKept);
            continue;
        }
        const auto decoded = static_cast<unsigned char>(qzHexToDec(qzString(at + 1, 2)));
        if (IsUnreservedInPath(static_cast<char>(decoded)))
            path += static_cast<char>(decoded);
        else
            path << '%' << qzString(at + 1, 2).Upper();
        at += 2;
    }
    return path;
}

/// An IP literal, such as "[::1]", whose brackets keep its colons from the port's.
bool IsBracketedLiteral(const qzString& host) {
    constexpr char kLiteral[] = "0123456789ABCDEFabcdef:.";
    return host.Length() > 2 && host[0] == '[' && host.Last() == ']' &&
           std::strspn(host.c_str() + 1, kLiteral) == host.Length() - 2;
}

/// A host name as the lookup takes it, where escapes of letters, digits and "-._~" mean those
/// characters (RFC 3986, 6.2.2.2); other escapes stay. Empty where the text holds a character that
/// no host name can, such as a blank, a control or a ':', which would also break a proxy's request.
qzString HostNameOf(const qzString& text) {
    constexpr char kNeverInHost[] = "\"<>\\^`{|}[]:";
    qzString host;
    for (const char* at = text.begin(); at != text.end(); ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte <= ' ' || byte == 0x7F || std::strchr(kNeverInHost, *at))
            return {};
        if (*at != '%') {
            host += *at;
            continue;
        }
        if (!IsHexDigit(at[1]) || !IsHexDigit(at[2]))
            return {};
        const char decoded = static_cast<char>(qzHexToDec(qzString(at + 1, 2)));
        const bool unreserved = std::isalnum(static_cast<unsigned char>(decoded)) ||
                                std::strchr("-._~", decoded) != nullptr;
        host += unreserved && decoded != '\0' ? qzString(decoded) : qzString(at, 3);
        at += 2;
    }
    return host;
}

/// The file that the unescaped path of a file URL names, read as the file system reads a file URL,
/// so that the URLs that it makes open here too: "///C:/x" and "/C%3A/x" name "C:\x". So does
/// "//localhost/C:/x". No file name holds a '?', so a query is no part of it; nor is what follows a
/// '#', which names a place in the file, while a '#' of the name is written "%23".
qzString FileNameOf(const qzString& path) {
    constexpr std::string_view kLocalHost = "//localhost/";
    std::string_view name = path.View();
    name = name.substr(0, name.find_first_of("?#"));
    if (qz::StartsWithAsciiNoCase(name, kLocalHost))
        name.remove_prefix(kLocalHost.size() - 1);
    // The file system undoes the escapes.
    return qzFileSystem::URLToFileName(qzString(name)).GetFullPath();
}

} // namespace

class qzURLModule : public qzModule {
    QZ_CLASS(qzURLModule)

public:
    bool OnInit() override {
        qzURL::ms_useDefaultProxy = qzGetEnv(kProxyVariable, nullptr);
        return true;
    }
    void OnExit() override { qzURL::SetDefaultProxy(qzEmptyString); }
};

QZ_DYNAMIC_CLASS(qzURLModule, qzModule)

qzURL::qzURL(const qzString& url) {
    m_error = ParseURL(url);
    m_parsed = m_error == qzURLERR_NONE;
    if (const auto proxy = DefaultProxyAddress())
        UseProxy(*proxy);
}

std::unique_ptr<qzIPV4address> qzURL::DefaultProxyAddress() {
    const qzCriticalSectionLocker locked(ProxyLock());
    if (ms_useDefaultProxy && !ms_proxyDefault) {
        qzString proxy;
        qzGetEnv(kProxyVariable, &proxy);
        SetDefaultProxyLocked(proxy);
        ms_useDefaultProxy = ms_proxyDefault != nullptr;
    }
    const auto* address = ms_proxyDefault
                              ? qzDynamicCast<qzIPV4address>(ms_proxyDefault->GetServerAddress())
                              : nullptr;
    // A copy of the record alone, which shares no string with the default proxy.
    return address ? std::make_unique<qzIPV4address>(*address) : nullptr;
}

qzURL::~qzURL() = default;

qzURLError qzURL::ParseURL(qzString text) {
    if (!PrepProto(text))
        return qzURLERR_SYNTAX;
    if (!FetchProtocol())
        return qzURLERR_NO_PROTOCOL;
    if (m_needsHost && !PrepHost(text))
        return qzURLERR_SYNTAX;
    PrepPath(text);
    return qzURLERR_NONE;
}

bool qzURL::PrepProto(qzString& text) {
    if (text.Find(':') == qzNOT_FOUND)
        return false;
    m_scheme = text.BeforeFirst(':');
    text = text.AfterFirst(':');
    return true;
}

bool qzURL::FetchProtocol() {
    const qzProtoInfo* info = ms_protocols;
    // Schemes are the same in any case (RFC 3986, 3.1); the registered spelling is kept.
    while (info && !qz::EqualAsciiNoCase(info->m_name.View(), m_scheme.View()))
        info = info->m_next;
    if (!info)
        return false;
    // The record's strings are shared by every thread, and so are never shared by reference.
    m_scheme = info->m_name.Clone();
    m_service = info->m_service.Clone();
    m_needsHost = info->m_needsHost;
    m_protocol.reset(static_cast<qzProtocol*>(info->m_class->CreateObject()));
    return true;
}

bool qzURL::PrepHost(qzString& text) {
    if (!text.StartsWith("//"))
        return false;
    const unsigned length = std::strcspn(text.c_str() + 2, "/?#");
    qzString authority = text.Mid(2, length);
    text = text.Mid(2 + length);
    // Nothing after '#' is ever sent to the server.
    if (text.Find('#') != qzNOT_FOUND)
        text = text.BeforeFirst('#');

    // The host cannot hold an '@', but a password written out as it is may.
    if (authority.Find('@') != qzNOT_FOUND) {
        const qzString login = authority.BeforeLast('@');
        m_user = ConvertFromURI(login.BeforeFirst(':'));
        m_password = ConvertFromURI(login.AfterFirst(':'));
        authority = authority.AfterLast('@');
    }
    // The port follows the last ':', unless that stands inside the brackets of an IP literal.
    const int colon = authority.Find(':', true);
    if (colon != qzNOT_FOUND && colon > authority.Find(']', true)) {
        const qzString port = authority.Mid(colon + 1);
        authority.Truncate(colon);
        if (!port.IsEmpty()) {
            const auto number = qz::ParseDecimal({port.c_str(), port.Length()}, kHighestPort);
            if (!number || *number == 0)
                return false;
            m_service = m_explicitPort = qzString::Format("%u", unsigned(*number));
        }
    }
    m_host = IsBracketedLiteral(authority) ? authority : HostNameOf(authority);
    return !m_host.IsEmpty();
}

void qzURL::PrepPath(qzString text) {
    // Nothing after '#' is part of the resource.
    if (text.Find('#') != qzNOT_FOUND)
        text = text.BeforeFirst('#');
    // After a host the path begins with '/', even where a query follows the host at once.
    const bool rooted = text.StartsWith("/") || (!m_needsHost && !text.IsEmpty());
    m_path = EscapedPath(rooted ? text : '/' + text);
}

qzProtocol* qzURL::GetProtocol() const {
    return m_proxy ? m_proxy.get() : m_protocol.get();
}

qzString qzURL::GetProxiedURL() const {
    const qzString port = m_explicitPort.IsEmpty() ? qzString() : ':' + m_explicitPort;
    return m_scheme + "://" + m_host + port + m_path;
}

qzURLError qzURL::ConnectToHost() {
    qzIPV4address address;
    if (!address.Hostname(m_host))
        return qzURLERR_NO_HOST;
    if (!m_user.IsEmpty()) {
        m_protocol->SetUser(m_user);
        m_protocol->SetPassword(m_password);
    }
    address.Service(m_service);
    return m_protocol->Connect(address, true) ? qzURLERR_NONE : qzURLERR_CONNECT;
}

qzInputStream* qzURL::GetInputStream() {
    if (!GetProtocol())
        m_error = qzURLERR_NO_PROTOCOL;
    else if (m_parsed)
        m_error = m_needsHost && !m_proxy ? ConnectToHost() : qzURLERR_NONE;
    if (m_error != qzURLERR_NONE)
        return nullptr;

    qzInputStream* stream;
    if (m_proxy) {
        // The authority as the URL gives it, so that the proxy asks for the same site.
        m_proxy->SetHeader("Host",
                           m_explicitPort.IsEmpty() ? m_host : m_host + ':' + m_explicitPort);
        stream = m_proxy->GetInputStream(GetProxiedURL());
    } else {
        const bool isFile = qzDynamicCast<qzFileProto>(m_protocol.get());
        qzFTP* const ftp = qzDynamicCast<qzFTP>(m_protocol.get());
        stream = ftp ? ftp->GetURLStream(m_path)
                     : m_protocol->GetInputStream(isFile ? FileNameOf(m_path) : m_path);
        // The file protocol gives a stream even for a file that cannot be opened.
        if (isFile && stream && !stream->IsStreamOk())
            delete std::exchange(stream, nullptr);
    }
    if (!stream)
        m_error = qzURLERR_PROTOCOL;
    return stream;
}

void qzURL::UseProxy(const qzSockAddress& address) {
    if (m_parsed && m_needsHost) {
        m_proxy = std::make_unique<qzHTTP>();
        m_proxy->SetProxyMode(true);
        m_proxy->Connect(address);
    }
}

void qzURL::SetProxy(const qzString& proxy) {
    const qzString authority = ProxyAuthority(proxy);
    if (proxy.IsEmpty()) {
        m_proxy.reset();
    } else if (authority.Find(':') != qzNOT_FOUND) {
        // A proxy that cannot be found makes the fetch fail; it must not go out directly.
        qzIPV4address address;
        SetHostAndPort(address, authority);
        UseProxy(address);
    }
}

void qzURL::SetDefaultProxy(const qzString& proxy) {
    const qzCriticalSectionLocker locked(ProxyLock());
    SetDefaultProxyLocked(proxy);
}

void qzURL::SetDefaultProxyLocked(const qzString& proxy) {
    if (proxy.IsEmpty()) {
        delete std::exchange(ms_proxyDefault, nullptr);
        return;
    }
    const qzString authority = ProxyAuthority(proxy);
    qzIPV4address address;
    if (authority.Find(':') == qzNOT_FOUND || !SetHostAndPort(address, authority))
        return;
    if (!ms_proxyDefault)
        ms_proxyDefault = new qzHTTP;
    ms_proxyDefault->Connect(address);
}

qzString qzURL::ConvertToValidURI(const qzString& text, const char* keep) {
    const std::string_view kept = keep ? keep : "";
    qzString uri;
    uri.Alloc(text.Length());
    for (const char ch : text) {
        if (ch != ' ' && (IsUnreserved(ch) || kept.find(ch) != kept.npos))
            uri += ch;
        else
            uri << '%' << qzDecToHex(ch);
    }
    return uri;
}

qzString qzURL::ConvertFromURI(const qzString& uri) {
    qzString text;
    text.Alloc(uri.Length());
    for (const char* at = uri.begin(); at != uri.end(); ++at) {
        if (*at == '%' && IsHexDigit(at[1]) && IsHexDigit(at[2])) {
            text += static_cast<char>(qzHexToDec(qzString(at + 1, 2)));
            at += 2;
        } else {
            text += *at;
        }
    }
    return text;
}
