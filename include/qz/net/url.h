/// \file
/// Opening a resource by its URL.
#pragma once

#include <qz/net/protocol.h>

#include <memory>

class qzHTTP;
class qzIPV4address;

enum qzURLError {
    qzURLERR_NONE = 0,
    qzURLERR_SYNTAX = 1,
    qzURLERR_NO_PROTOCOL = 2,
    qzURLERR_NO_HOST = 3,
    qzURLERR_CONNECT = 5,
    qzURLERR_PROTOCOL = 6 ///< The protocol gave no stream; its own GetError() says why.
};

/// `scheme://[user[:password]@]host[:port][/path][?query][#fragment]`, or `scheme:path` where no
/// host is needed. The path, the user and the password are taken as a URL writes them: an escape
/// reaches the server as the character that it stands for, never escaped again, and what a path
/// cannot hold as it is, a '%' that begins no escape among them, is escaped. The
/// user information ends at the last '@', so a password may hold one as it is. The host ends at
/// the first '/', '?' or '#', and the fragment is never sent. A host holds no blank, control or
/// ':' outside the brackets of an IP literal; its escapes of letters, digits and "-._~" are
/// undone. A port is 1 to 65535 in decimal digits; none, or an empty one, means the scheme's own.
/// Schemes are "http", "ftp", "file" and those that the application registers with a qzProtoInfo,
/// in any case; GetScheme() gives the registered spelling.
///
/// A URL belongs to the thread that uses it. Several threads may make and use URLs at once, and
/// set the default proxy: each URL has strings and a connection of its own. The thread that
/// starts the library hears the events of every socket; a program that has not started it lets its
/// main thread make a socket or address (a qzIPV4address will do) before workers fetch.
class QZ_API qzURL : public qzObject {
    QZ_CLASS(qzURL)

public:
    /// Parses the text; ask GetError(). Takes the default proxy, if there is one.
    explicit qzURL(const qzString& url);
    qzURL(const qzURL&) = delete;
    qzURL& operator=(const qzURL&) = delete;
    ~qzURL() override;

    /// A new stream, which the caller deletes before this object; null on failure.
    qzInputStream* GetInputStream();

    qzURLError GetError() const { return m_error; }
    /// The object that fetches the resource: the scheme's own, or the connection to the proxy.
    qzProtocol* GetProtocol() const;
    const qzString& GetScheme() const { return m_scheme; }
    const qzString& GetHostName() const { return m_host; }
    const qzString& GetService() const { return m_service; }
    /// Escaped.
    const qzString& GetPath() const { return m_path; }
    const qzString& GetUser() const { return m_user; }
    const qzString& GetPassword() const { return m_password; }

    /// "host:port", which may also be written "http://host:port/", or an empty text for none.
    /// Schemes without a host never use a proxy.
    /// No stream of this URL may be open.
    void SetProxy(const qzString& proxy);
    /// For the URLs made from now on. At first it comes from the environment variable HTTP_PROXY.
    static void SetDefaultProxy(const qzString& proxy);

    /// Escapes all but letters, digits, the marks -_.!~*()' and the characters of `keep`.
    static qzString ConvertToValidURI(const qzString& text, const char* keep = ";/?:@&=+$,");
    /// Decodes %-escapes. A '%' without two hexadecimal digits stays.
    static qzString ConvertFromURI(const qzString& uri);

    /// The newest record of the registry.
    static qzProtoInfo* ms_protocols;

private:
    friend class qzURLModule;

    qzURLError ParseURL(qzString text);
    bool PrepProto(qzString& text);
    bool FetchProtocol();
    bool PrepHost(qzString& text);
    void PrepPath(qzString text);
    void UseProxy(const qzSockAddress& address);
    /// A copy of the default proxy's address, if there is one; made from HTTP_PROXY at first use.
    static std::unique_ptr<qzIPV4address> DefaultProxyAddress();
    static void SetDefaultProxyLocked(const qzString& proxy);
    qzURLError ConnectToHost();
    qzString GetProxiedURL() const;

    /// Holds the address; each URL has its own connection to it.
    static qzHTTP* ms_proxyDefault;
    static bool ms_useDefaultProxy;

    std::unique_ptr<qzProtocol> m_protocol;
    std::unique_ptr<qzHTTP> m_proxy;
    bool m_needsHost = false;
    bool m_parsed = false;
    qzURLError m_error = qzURLERR_NONE;
    qzString m_scheme;
    qzString m_host;
    qzString m_explicitPort;
    qzString m_service;
    qzString m_path;
    qzString m_user;
    qzString m_password;
};
