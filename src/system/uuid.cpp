#include <qz/system/uuid.h>

#include <qz/win32.h>

#include <cstdio>
#include <rpc.h>

void Uuid::Create() {
    GUID value = {};
    ::UuidCreate(&value);
    Set(value);
}

void Uuid::Set(const GUID& value) {
    m_value = value;
    m_text[0] = '\0';
    RPC_CSTR text = nullptr;
    if (::UuidToStringA(&m_value, &text) == RPC_S_OK) {
        std::snprintf(m_text, sizeof m_text, "%s", reinterpret_cast<const char*>(text));
        ::RpcStringFreeA(&text);
    }
    UuidToCForm();
}

bool Uuid::Set(const char* text) {
    // The parser would take a null pointer for the nil UUID.
    GUID value;
    if (!text ||
        ::UuidFromStringA(reinterpret_cast<RPC_CSTR>(const_cast<char*>(text)), &value) != RPC_S_OK)
        return false;
    Set(value);
    return true;
}

void Uuid::UuidToCForm() {
    int length = std::snprintf(m_cForm, sizeof m_cForm, "0x%08lX,0x%04X,0x%04X", m_value.Data1,
                               m_value.Data2, m_value.Data3);
    for (const unsigned char byte : m_value.Data4)
        length += std::snprintf(m_cForm + length, sizeof m_cForm - length, ",0x%02X", byte);
}
