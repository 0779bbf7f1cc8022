// The user, the machine and its operating system.

#include <qz/system/utils.h>

#include <qz/core/translate.h>
#include <qz/system/environment.h>

#include "core/handles.h"

#include <cstring>
#include <optional>

namespace {

constexpr int kMajorVersion = 2;
constexpr int kMinorVersion = 4;
constexpr int kUserIdSize = 256;
constexpr int kUserNameSize = 1024;
constexpr int kHostNameSize = 257;

bool CopyOut(const qzString& text, char* buffer, int size) {
    if (text.IsEmpty() || size <= 0)
        return false;
    ::lstrcpynA(buffer, text, size);
    return true;
}

template <int Size>
qzString Fetch(bool (*fill)(char*, int)) {
    char buffer[Size];
    return fill(buffer, Size) ? buffer : "";
}

qzString ResolveOwnName() {
    char name[kHostNameSize];
    if (::gethostname(name, sizeof name) != 0)
        return {};
    if (std::strchr(name, '.'))
        return name;
    const hostent* host = ::gethostbyname(name);
    if (!host || !host->h_addr_list[0])
        return {};
    // The next look-up overwrites the record.
    char address[sizeof(in_addr)];
    std::memcpy(address, host->h_addr_list[0], sizeof address);
    host = ::gethostbyaddr(address, sizeof address, AF_INET);
    return host ? host->h_name : "";
}

qzString LookUpFullHostName() {
    WSADATA sockets;
    if (::WSAStartup(MAKEWORD(1, 1), &sockets) != 0)
        return {};
    const qzString name = ResolveOwnName();
    ::WSACleanup();
    return name;
}

std::optional<OSVERSIONINFOA> ReadVersion() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    return ::GetVersionExA(&version) ? std::optional(version) : std::nullopt;
}

qzString DescribeWindows9x(const OSVERSIONINFOA& version) {
    qzString text =
        qzString::Format(qzTranslate("Windows 9%c"), version.dwMinorVersion == 0 ? '5' : '8');
    if (*version.szCSDVersion)
        text << " (" << version.szCSDVersion << ')';
    return text;
}

qzString DescribeWindowsNT(const OSVERSIONINFOA& version) {
    qzString text = qzString::Format("Windows NT %lu.%lu (build %lu", version.dwMajorVersion,
                                     version.dwMinorVersion, version.dwBuildNumber);
    if (*version.szCSDVersion)
        text << ", " << version.szCSDVersion;
    return text + ')';
}

bool AcquireShutdownPrivilege() {
    qz::UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                            token.Receive()))
        return false;
    TOKEN_PRIVILEGES privileges = {1, {{{}, SE_PRIVILEGE_ENABLED}}};
    // The adjustment also "succeeds" when the privilege is not granted.
    return ::LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege",
                                   &privileges.Privileges[0].Luid) &&
           ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
           ::GetLastError() == ERROR_SUCCESS;
}

} // namespace

bool qzGetHostName(char* buffer, int size) {
    DWORD room = size;
    return size > 0 && ::GetComputerNameA(buffer, &room);
}

qzString qzGetHostName() {
    return Fetch<kHostNameSize>(qzGetHostName);
}

bool qzGetFullHostName(char* buffer, int size) {
    return CopyOut(LookUpFullHostName(), buffer, size) || qzGetHostName(buffer, size);
}

qzString qzGetFullHostName() {
    return Fetch<kHostNameSize>(qzGetFullHostName);
}

bool qzGetUserId(char* buffer, int size) {
    DWORD room = size;
    if (size > 0 && ::GetUserNameA(buffer, &room))
        return true;
    qzString name;
    return qzGetEnv("username", &name) && int(name.Length()) < size && CopyOut(name, buffer, size);
}

qzString qzGetUserId() {
    return Fetch<kUserIdSize>(qzGetUserId);
}

bool qzGetUserName(char* buffer, int size) {
    if (size > 0 && ::GetProfileStringA("Quazelkit", "UserName", "", buffer, size) == 0 &&
        !qzGetUserId(buffer, size))
        CopyOut("Unknown User", buffer, size);
    return true;
}

qzString qzGetUserName() {
    return Fetch<kUserNameSize>(qzGetUserName);
}

bool qzGetEmailAddress(char* buffer, int size) {
    return CopyOut(qzGetEmailAddress(), buffer, size);
}

qzString qzGetEmailAddress() {
    const qzString user = qzGetUserId();
    const qzString host = qzGetFullHostName();
    return user.IsEmpty() || host.IsEmpty() ? qzString() : user + '@' + host;
}

const char* qzGetInstallPrefix() {
    static qzString prefix;
    if (!qzGetEnv("QZPREFIX", &prefix))
        prefix = qzEmptyString;
    return prefix;
}

qzString qzGetDataDir() {
    return qzString::Format("%s\\share\\qz\\%i.%i", qzGetInstallPrefix(), kMajorVersion,
                            kMinorVersion);
}

bool qzGetDiskSpace(const qzString& path, qzLongLongNative* total, qzLongLongNative* free) {
    ULARGE_INTEGER freeBytes, totalBytes;
    if (path.IsEmpty() || !::GetDiskFreeSpaceExA(path, &freeBytes, &totalBytes, nullptr))
        return false;
    if (total)
        *total = static_cast<qzInt64>(totalBytes.QuadPart);
    if (free)
        *free = static_cast<qzInt64>(freeBytes.QuadPart);
    return true;
}

long qzGetFreeMemory() {
    return 1024 * 1024;
}

unsigned long qzGetProcessId() {
    return ::GetCurrentProcessId();
}

int qzGetOsVersion(int* major, int* minor) {
    static const auto version = ReadVersion();
    if (!version)
        return qzOS_WINDOWS;
    if (major)
        *major = version->dwMajorVersion;
    if (minor)
        *minor = version->dwMinorVersion;
    switch (version->dwPlatformId) {
    case VER_PLATFORM_WIN32s: return qzOS_WIN32S;
    case VER_PLATFORM_WIN32_WINDOWS: return qzOS_WINDOWS_95;
    case VER_PLATFORM_WIN32_NT: return qzOS_WINDOWS_NT;
    default: return qzOS_WINDOWS;
    }
}

qzString qzGetOsDescription() {
    const auto version = ReadVersion();
    if (!version)
        return {};
    switch (version->dwPlatformId) {
    case VER_PLATFORM_WIN32s: return qzTranslate("Win32s on Windows 3.1");
    case VER_PLATFORM_WIN32_WINDOWS: return DescribeWindows9x(*version);
    case VER_PLATFORM_WIN32_NT: return DescribeWindowsNT(*version);
    default: return {};
    }
}

bool qzShutdown(qzShutdownFlags flags) {
    if (flags != qzSHUTDOWN_POWEROFF && flags != qzSHUTDOWN_REBOOT)
        return false;
    if (qzGetOsVersion() == qzOS_WINDOWS_NT && !AcquireShutdownPrivilege())
        return false;
    return ::ExitWindowsEx(EWX_SHUTDOWN | EWX_REBOOT | EWX_FORCE, 0);
}

void qzBell() {
    constexpr UINT kSimpleBeep = 0xFFFFFFFF;
    ::MessageBeep(kSimpleBeep);
}

void qzUsleep(unsigned long milliseconds) {
    ::Sleep(milliseconds);
}

bool qzSetDetectableAutoRepeat(bool) {
    return true;
}
