// The one DDEML instance of the process, its strings and its errors.
#pragma once

#include <qz/core/string.h>
#include <qz/win32.h>

namespace qz {

/// 0 while DDEML is not initialised.
extern DWORD ddeInstance;

/// Logs the message with the text of the code; of the instance's last error for 0.
void DDELogError(const qzString& message, UINT code = DMLERR_NO_ERROR);

qzString DDEQueryString(HSZ string);

/// A string handle for a scope. DDEML keeps its own reference where it needs one for longer.
class DDEString {
public:
    explicit DDEString(const qzString& text);
    DDEString(const DDEString&) = delete;
    DDEString& operator=(const DDEString&) = delete;
    ~DDEString();

    operator HSZ() const { return m_handle; }

private:
    HSZ m_handle;
};

} // namespace qz
