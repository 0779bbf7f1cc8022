#include "net/dde_support.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>

namespace qz {
namespace {

struct ErrorText {
    UINT code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {DMLERR_NO_ERROR, "no DDE error."},
    {DMLERR_ADVACKTIMEOUT, "a request for a synchronous advise transaction has timed out."},
    {DMLERR_BUSY, "the response to the transaction caused the DDE_FBUSY bit to be set."},
    {DMLERR_DATAACKTIMEOUT, "a request for a synchronous data transaction has timed out."},
    {DMLERR_DLL_NOT_INITIALIZED,
     "a DDEML function was called without first calling the DdeInitialize function,\n"
     "or an invalid instance identifier\nwas passed to a DDEML function."},
    {DMLERR_DLL_USAGE, "an application initialized as APPCLASS_MONITOR has\n"
                       "attempted to perform a DDE transaction,\n"
                       "or an application initialized as APPCMD_CLIENTONLY has \n"
                       "attempted to perform server transactions."},
    {DMLERR_EXECACKTIMEOUT, "a request for a synchronous execute transaction has timed out."},
    {DMLERR_INVALIDPARAMETER, "a parameter failed to be validated by the DDEML."},
    {DMLERR_LOW_MEMORY, "a DDEML application has created a prolonged race condition."},
    {DMLERR_MEMORY_ERROR, "a memory allocation failed."},
    {DMLERR_NOTPROCESSED, "a transaction failed."},
    {DMLERR_NO_CONV_ESTABLISHED, "a client's attempt to establish a conversation has failed."},
    {DMLERR_POKEACKTIMEOUT, "a request for a synchronous poke transaction has timed out."},
    {DMLERR_POSTMSG_FAILED, "an internal call to the PostMessage function has failed. "},
    {DMLERR_REENTRANCY, "reentrancy problem."},
    {DMLERR_SERVER_DIED, "a server-side transaction was attempted on a conversation\n"
                         "that was terminated by the client, or the server\n"
                         "terminated before completing a transaction."},
    {DMLERR_SYS_ERROR, "an internal error has occurred in the DDEML."},
    {DMLERR_UNADVACKTIMEOUT, "a request to end an advise transaction has timed out."},
    {DMLERR_UNFOUND_QUEUE_ID,
     "an invalid transaction identifier was passed to a DDEML function.\n"
     "Once the application has returned from an XTYP_XACT_COMPLETE callback,\n"
     "the transaction identifier for that callback is no longer valid."},
};

qzString DDEErrorText(UINT code) {
    for (const ErrorText& error : kErrorTexts) {
        if (error.code == code)
            return qzTranslate(error.text);
    }
    return qzString::Format(qzTranslate("Unknown DDE error %08x"), code);
}

} // namespace

DWORD ddeInstance = 0;

void DDELogError(const qzString& message, UINT code) {
    const qzString reason = DDEErrorText(code ? code : ::DdeGetLastError(ddeInstance));
    qzLogError("%s: %s", message.c_str(), reason.c_str());
}

qzString DDEQueryString(HSZ string) {
    char text[256] = "";
    if (string)
        ::DdeQueryStringA(ddeInstance, string, text, sizeof text, CP_WINANSI);
    return text;
}

DDEString::DDEString(const qzString& text)
    : m_handle(::DdeCreateStringHandleA(ddeInstance, text, CP_WINANSI)) {
    if (!m_handle)
        DDELogError(qzTranslate("Failed to create DDE string"));
}

DDEString::~DDEString() {
    if (m_handle)
        ::DdeFreeStringHandle(ddeInstance, m_handle);
}

} // namespace qz
