// Naming and opening a key, and its values.
#include <qz/system/registry.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "core/handles.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

struct StandardRoot {
    HKEY handle;
    const char* name;
    const char* shortName;
};

constexpr unsigned kRootCount = qzRegKey::HKDD + 1;

/// The longest name that Windows gives a value, 16383 characters, and its terminator: a listing
/// of values lists every one of them.
constexpr DWORD kValueNameRoom = 16384;

/// The longest expansion of a text with environment references that is read, in bytes with its
/// terminator: what Windows expands whole.
constexpr DWORD kExpandedRoom = 32767;

// Handles are no constants, and keys may be made while other statics are being initialised.
StandardRoot GetRoot(unsigned index) {
    const StandardRoot roots[kRootCount] = {
        {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR"},
        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU"},
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM"},
        {HKEY_USERS, "HKEY_USERS", "HKU"},
        {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA", "HKPD"},
        {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG", "HKCC"},
        {HKEY_DYN_DATA, "HKEY_DYN_DATA", "HKDD"},
    };
    return index < kRootCount ? roots[index] : StandardRoot{nullptr, "", ""};
}

qzString WithoutLastBackslash(qzString name) {
    return name.Last() == '\\' ? name.RemoveLast() : name;
}

bool KeyExists(HKEY parent, const char* name) {
    qz::UniqueKey key;
    return !name || !*name || ::RegOpenKeyA(parent, name, key.Receive()) == ERROR_SUCCESS;
}

/// Whether the key behind an open handle has been deleted, by another program or through another
/// handle. Such a handle reads nothing and writes are lost, even once the key has been made again.
bool IsDeleted(HKEY handle) {
    return ::RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr) == ERROR_KEY_DELETED;
}

/// The stored text need not be terminated, and another process may lengthen it at any time.
LONG ReadText(HKEY key, const char* name, DWORD& type, qzString& text) {
    DWORD size = 0;
    LONG result = ::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    if (result != ERROR_SUCCESS)
        return result;

    do {
        char* const buffer = text.GetWriteBuf(size);
        if (!buffer)
            return ERROR_OUTOFMEMORY;
        result =
            ::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        text.UngetWriteBuf(result == ERROR_SUCCESS ? strnlen(buffer, size) : 0);
    } while (result == ERROR_MORE_DATA);

    const bool isText = type == REG_SZ || type == REG_EXPAND_SZ;
    return result == ERROR_SUCCESS && !isText ? ERROR_UNSUPPORTED_TYPE : result;
}

LONG ReadNumber(HKEY key, const char* name, long& number) {
    DWORD type = REG_NONE;
    DWORD data = 0;
    DWORD size = sizeof data;
    const LONG result =
        ::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
        return result;
    if ((type != REG_DWORD && type != REG_DWORD_BIG_ENDIAN) || size != sizeof data)
        return ERROR_UNSUPPORTED_TYPE;
    number = static_cast<long>(type == REG_DWORD ? data : __builtin_bswap32(data));
    return ERROR_SUCCESS;
}

/// Replaces the text by its expansion, or leaves it when Windows can't measure that. Windows gives
/// no more than this many bytes (the terminator included) and cuts a longer expansion while
/// reporting its whole size, so one that does not fit is an error rather than a cut text.
LONG Expand(qzString& text) {
    const DWORD size = ::ExpandEnvironmentStringsA(text, nullptr, 0);
    if (size == 0)
        return ERROR_SUCCESS;
    if (size > kExpandedRoom)
        return ERROR_MORE_DATA;
    // The 8-bit function wants one more than it says.
    const std::unique_ptr<char[]> expanded(new (std::nothrow) char[size + 2]);
    if (!expanded)
        return ERROR_OUTOFMEMORY;
    const DWORD written = ::ExpandEnvironmentStringsA(text, expanded.get(), size + 1);
    if (written > size + 1) // the environment grew in between
        return ERROR_MORE_DATA;
    if (written)
        text = expanded.get();
    return ERROR_SUCCESS;
}

/// Moves a listing on by the result of one step. The end is not a failure.
LONG Advance(LONG result, long& index) {
    index = result == ERROR_NO_MORE_ITEMS ? -1 : index + 1;
    return result == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : result;
}

} // namespace

const unsigned qzRegKey::nStdKeys = kRootCount;

const char* qzRegKey::GetStdKeyName(unsigned index) {
    return GetRoot(index).name;
}

const char* qzRegKey::GetStdKeyShortName(unsigned index) {
    return GetRoot(index).shortName;
}

qzRegKey::StdKey qzRegKey::ExtractKeyName(qzString& name) {
    const qzString first = name.BeforeFirst('\\');
    for (unsigned index = 0; index < kRootCount; ++index) {
        const StandardRoot root = GetRoot(index);
        if (first.IsSameAs(root.name, false) || first.IsSameAs(root.shortName, false)) {
            name = WithoutLastBackslash(name.AfterFirst('\\'));
            return StdKey(index);
        }
    }
    return HKCR;
}

qzRegKey::StdKey qzRegKey::GetStdKeyFromHkey(QZHKEY root) {
    for (unsigned index = 0; index < kRootCount; ++index) {
        if (GetRoot(index).handle == root)
            return StdKey(index);
    }
    return HKCR;
}

qzRegKey::qzRegKey() = default;

qzRegKey::qzRegKey(const qzString& fullName) {
    SetName(fullName);
}

qzRegKey::qzRegKey(StdKey root, const qzString& name) {
    SetName(root, name);
}

qzRegKey::qzRegKey(const qzRegKey& parent, const qzString& name) {
    SetName(parent, name);
}

qzRegKey::~qzRegKey() {
    Close();
}

void qzRegKey::SetName(const qzString& fullName) {
    Close();
    m_name = fullName;
    m_root = ExtractKeyName(m_name);
}

void qzRegKey::SetName(StdKey root, const qzString& name) {
    Close();
    m_root = root;
    m_name = WithoutLastBackslash(name);
}

void qzRegKey::SetName(const qzRegKey& parent, const qzString& name) {
    const bool joined = parent.m_name.IsEmpty() || name.StartsWith("\\");
    SetName(parent.m_root, parent.m_name + (joined ? "" : "\\") + name);
}

void qzRegKey::SetHkey(QZHKEY handle) {
    if (handle != m_handle)
        Close();
    m_handle = handle;
}

qzString qzRegKey::GetName(bool shortPrefix) const {
    const qzString root = shortPrefix ? GetStdKeyShortName(m_root) : GetStdKeyName(m_root);
    return m_name.IsEmpty() ? root : root + '\\' + m_name;
}

qzString qzRegKey::GetValueName(const char* name) const {
    return GetName() + '\\' + name;
}

bool qzRegKey::Succeeded(long result) const {
    m_lastError = result;
    return result == ERROR_SUCCESS;
}

bool qzRegKey::Check(long result, const char* message) const {
    if (!Succeeded(result))
        qzLogSysError(result, message, GetName().c_str());
    return result == ERROR_SUCCESS;
}

bool qzRegKey::CheckValue(long result, const char* message, const char* name) const {
    if (!Succeeded(result))
        qzLogSysError(result, message, GetValueName(name).c_str());
    return result == ERROR_SUCCESS;
}

QZHKEY qzRegKey::GetRootHandle() const {
    return GetRoot(m_root).handle;
}

void qzRegKey::ForgetDeletedKey() const {
    // Without a name the handle was adopted, and looking it up again would open the root itself.
    if (m_handle && !m_name.IsEmpty() && IsDeleted(m_handle))
        ::RegCloseKey(std::exchange(m_handle, nullptr));
}

bool qzRegKey::Exists() const {
    ForgetDeletedKey();
    return IsOpened() || KeyExists(GetRootHandle(), m_name);
}

bool qzRegKey::OpenQuietly() const {
    ForgetDeletedKey();
    HKEY handle = m_handle;
    if (!handle && !Succeeded(::RegOpenKeyA(GetRootHandle(), m_name, &handle)))
        return false;
    m_handle = handle;
    return true;
}

bool qzRegKey::OpenOnDemand() const {
    return OpenQuietly() || Check(m_lastError, qzTranslate("Can't open registry key '%s'"));
}

bool qzRegKey::Open() {
    return OpenOnDemand();
}

bool qzRegKey::Create(bool okIfExists) {
    if (!okIfExists && Exists())
        return false;
    ForgetDeletedKey();
    HKEY handle = m_handle;
    if (!handle && !Check(::RegCreateKeyA(GetRootHandle(), m_name, &handle),
                          qzTranslate("Can't create registry key '%s'")))
        return false;
    m_handle = handle;
    return true;
}

bool qzRegKey::Close() {
    return !IsOpened() || Check(::RegCloseKey(std::exchange(m_handle, nullptr)),
                                qzTranslate("Can't close registry key '%s'"));
}

bool qzRegKey::GetKeyInfo(size_t* subkeys, size_t* longestSubkeyName, size_t* values,
                          size_t* longestValueName) const {
    DWORD figures[4] = {};
    if (!Check(::RegQueryInfoKeyA(m_handle, nullptr, nullptr, nullptr, &figures[0], &figures[1],
                                  nullptr, &figures[2], &figures[3], nullptr, nullptr, nullptr),
               qzTranslate("Can't get info about registry key '%s'")))
        return false;

    const DWORD* figure = figures;
    for (size_t* output : {subkeys, longestSubkeyName, values, longestValueName}) {
        if (output)
            *output = *figure;
        ++figure;
    }
    return true;
}

bool qzRegKey::QueryValue(const char* name, qzString& value, bool raw) const {
    DWORD type = REG_NONE;
    qzString text;
    if (!OpenOnDemand() || !CheckValue(ReadText(m_handle, name, type, text),
                                       qzTranslate("Can't read value of '%s'"), name))
        return false;
    if (type == REG_EXPAND_SZ && !raw &&
        !CheckValue(Expand(text), qzTranslate("Can't read value of '%s'"), name))
        return false;
    value = text;
    return true;
}

bool qzRegKey::QueryValue(const char* name, long* value) const {
    return value && OpenOnDemand() &&
           Check(ReadNumber(m_handle, name, *value), qzTranslate("Can't read value of key '%s'"));
}

qzString qzRegKey::QueryDefaultValue() const {
    qzString value;
    QueryValue(nullptr, value);
    return value;
}

bool qzRegKey::SetData(const char* name, ValueType type, const void* data, unsigned size) {
    return Open() && CheckValue(::RegSetValueExA(m_handle, name, 0, type,
                                                 static_cast<const BYTE*>(data), size),
                                qzTranslate("Can't set value of '%s'"), name);
}

bool qzRegKey::SetValue(const char* name, const qzString& value) {
    return SetData(name, TypeString, value.c_str(), value.Length() + 1);
}

bool qzRegKey::SetValue(const char* name, long value) {
    return SetData(name, TypeNumber, &value, sizeof value);
}

qzRegKey::ValueType qzRegKey::GetValueType(const char* name) const {
    DWORD type = REG_NONE;
    const bool read = OpenOnDemand() &&
                      Check(::RegQueryValueExA(m_handle, name, nullptr, &type, nullptr, nullptr),
                            qzTranslate("Can't read value of key '%s'"));
    return read ? ValueType(type) : TypeNone;
}

bool qzRegKey::IsNumericValue(const char* name) const {
    const ValueType type = GetValueType(name);
    return type == TypeNumber || type == TypeBigEndianNumber;
}

bool qzRegKey::HasValue(const char* name) const {
    return OpenQuietly() &&
           Succeeded(::RegQueryValueExA(m_handle, name, nullptr, nullptr, nullptr, nullptr));
}

bool qzRegKey::HasValues() const {
    // Another program may delete the key while it is open.
    const qzLogNull quiet;
    size_t values = 0;
    return OpenQuietly() && GetKeyInfo(nullptr, nullptr, &values, nullptr) && values > 0;
}

bool qzRegKey::HasSubKey(const char* name) const {
    return OpenQuietly() && KeyExists(m_handle, name);
}

bool qzRegKey::HasSubkeys() const {
    const qzLogNull quiet;
    size_t subkeys = 0;
    return OpenQuietly() && GetKeyInfo(&subkeys, nullptr, nullptr, nullptr) && subkeys > 0;
}

bool qzRegKey::DeleteValue(const char* name) {
    if (!Open())
        return false;
    if (Succeeded(::RegDeleteValueA(m_handle, name)))
        return true;
    qzLogSysError(m_lastError, qzTranslate("Can't delete value '%s' from key '%s'"),
                  qzString(name).c_str(), GetName().c_str());
    return false;
}

bool qzRegKey::GetFirstValue(qzString& name, long& index) const {
    index = 0;
    return GetNextValue(name, index);
}

bool qzRegKey::GetNextValue(qzString& name, long& index) const {
    if (index == -1 || !OpenOnDemand())
        return false;

    char buffer[kValueNameRoom];
    DWORD size = sizeof buffer;
    const LONG result =
        ::RegEnumValueA(m_handle, index, buffer, &size, nullptr, nullptr, nullptr, nullptr);
    Check(Advance(result, index), qzTranslate("Can't enumerate values of key '%s'"));
    if (result == ERROR_SUCCESS)
        name = buffer;
    return result == ERROR_SUCCESS;
}

bool qzRegKey::GetFirstKey(qzString& name, long& index) const {
    index = 0;
    return GetNextKey(name, index);
}

bool qzRegKey::GetNextKey(qzString& name, long& index) const {
    if (index == -1 || !OpenOnDemand())
        return false;

    char buffer[MAX_PATH + 1];
    const LONG result = ::RegEnumKeyA(m_handle, index, buffer, sizeof buffer);
    Check(Advance(result, index), qzTranslate("Can't enumerate subkeys of key '%s'"));
    if (result == ERROR_SUCCESS)
        name = buffer;
    return result == ERROR_SUCCESS;
}
