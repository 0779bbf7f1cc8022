/// \file
/// Dial-up connections, through Windows' Remote Access Service. Failures are logged.
#pragma once

#include <qz/core/event.h>

#include <memory>

class qzArrayString;

extern QZ_API const qzEventType qzEVT_DIALUP_CONNECTED;
extern QZ_API const qzEventType qzEVT_DIALUP_DISCONNECTED;

/// Sent to the application object when a connection comes or goes.
class QZ_API qzDialUpEvent : public qzEvent {
public:
    qzDialUpEvent(bool connected, bool own)
        : qzEvent(own, connected ? qzEVT_DIALUP_CONNECTED : qzEVT_DIALUP_DISCONNECTED) {}
    qzEvent* Clone() const override { return new qzDialUpEvent(*this); }

    bool IsConnectedEvent() const { return GetEventType() == qzEVT_DIALUP_CONNECTED; }
    /// Whether it is the outcome of an asynchronous Dial().
    bool IsOwnEvent() const { return GetId() != 0; }
};

/// For the main thread. All managers share one connection and one idea of its state.
class QZ_API qzDialUpManager {
public:
    /// A new manager that the caller owns. It watches for changes from the start.
    static qzDialUpManager* Create();

    /// False where the service is not installed; every operation then fails.
    virtual bool IsOk() const = 0;
    virtual ~qzDialUpManager() = default;

    /// The entries of the phone book, and their number.
    virtual size_t GetISPNames(qzArrayString& names) const = 0;
    /// Without `isp` the only entry is dialled, or the user chooses. Unless both `user` and
    /// `password` are given, the stored ones are used. Only an asynchronous dial sends an event.
    virtual bool Dial(const qzString& isp = qzEmptyString, const qzString& user = qzEmptyString,
                      const qzString& password = qzEmptyString, bool async = true) = 0;
    virtual bool IsDialing() const = 0;
    virtual bool CancelDialing() = 0;
    /// Ends the dialled connection, or else any active one. Sends no event.
    virtual bool HangUp() = 0;

    /// Whether the Internet is reached through a local network or a proxy.
    virtual bool IsAlwaysOnline() const = 0;
    virtual bool IsOnline() const = 0;
    /// Decides the answer of IsOnline() for the rest of the process.
    virtual void SetOnlineStatus(bool online = true) = 0;

    /// The interval applies where the service cannot notify; 0 is a minute.
    virtual bool EnableAutoCheckOnlineStatus(unsigned seconds = 0) = 0;
    virtual void DisableAutoCheckOnlineStatus() = 0;

    /// Windows needs neither of these.
    virtual void SetWellKnownHost(const qzString& host, int port) = 0;
    virtual void SetConnectCommand(const qzString& dial, const qzString& hangUp) = 0;
};

using QZHRASCONN = struct HRASCONN__*;
struct tagRASCONNA;
struct tagRASDIALPARAMSA;
struct tagRASENTRYNAMEA;

class QZ_API qzDialUpManagerMSW : public qzDialUpManager {
public:
    qzDialUpManagerMSW();
    ~qzDialUpManagerMSW() override;

    bool IsOk() const override;
    size_t GetISPNames(qzArrayString& names) const override;
    bool Dial(const qzString& isp = qzEmptyString, const qzString& user = qzEmptyString,
              const qzString& password = qzEmptyString, bool async = true) override;
    bool IsDialing() const override { return ms_dialer != nullptr; }
    bool CancelDialing() override;
    bool HangUp() override;
    bool IsAlwaysOnline() const override;
    bool IsOnline() const override;
    void SetOnlineStatus(bool online = true) override;
    bool EnableAutoCheckOnlineStatus(unsigned seconds = 0) override;
    void DisableAutoCheckOnlineStatus() override;
    void SetWellKnownHost(const qzString&, int) override {}
    void SetConnectCommand(const qzString&, const qzString&) override {}

    /// Sends an event if the state is not the one last seen.
    void CheckRasStatus();
    void OnDialProgress(int state, QZDWORD error);

    static qzString GetErrorString(QZDWORD error);
    static QZHRASCONN FindActiveConnection();

    /// A value of the two states below, beside 0 and 1.
    enum { kUnknown = -1 };
    static int ms_userSpecifiedOnlineStatus;
    static int ms_isConnected;
    static QZHRASCONN ms_hRasConnection;
    static QZHWND ms_hwndRas;
    static qzDialUpManagerMSW* ms_dialer;

    // The entry points of the service, looked up whenever a manager is made.
    template <typename... Parameters>
    using RasFunction = QZDWORD(__stdcall*)(Parameters...);
    static RasFunction<void*, const char*, tagRASDIALPARAMSA*, QZDWORD, void*, QZHRASCONN*>
        ms_pfnRasDial;
    static RasFunction<tagRASCONNA*, QZDWORD*, QZDWORD*> ms_pfnRasEnumConnections;
    static RasFunction<const char*, const char*, tagRASENTRYNAMEA*, QZDWORD*, QZDWORD*>
        ms_pfnRasEnumEntries;
    static RasFunction<QZUINT, char*, QZDWORD> ms_pfnRasGetErrorString;
    static RasFunction<QZHRASCONN> ms_pfnRasHangUp;
    static RasFunction<const char*, tagRASDIALPARAMSA*, int*> ms_pfnRasGetEntryDialParams;
    static RasFunction<QZHRASCONN, QZHANDLE, QZDWORD> ms_pfnRasConnectionNotification;

    // The library calls none of these. Cast one to the type that <ras.h> gives it.
    using OtherFunction = void (*)();
    static OtherFunction ms_pfnRasGetConnectStatus;
    static OtherFunction ms_pfnRasGetProjectionInfo;
    static OtherFunction ms_pfnRasCreatePhonebookEntry;
    static OtherFunction ms_pfnRasEditPhonebookEntry;
    static OtherFunction ms_pfnRasSetEntryDialParams;
    static OtherFunction ms_pfnRasGetEntryProperties;
    static OtherFunction ms_pfnRasSetEntryProperties;
    static OtherFunction ms_pfnRasRenameEntry;
    static OtherFunction ms_pfnRasDeleteEntry;
    static OtherFunction ms_pfnRasValidateEntryName;
    static OtherFunction ms_pfnRasGetCountryInfo;
    static OtherFunction ms_pfnRasEnumDevices;

private:
    struct State;

    bool LoadService();
    bool StartNotifications();
    static bool HoldsConnection();
    static void DropConnection();
    static void NotifyApp(bool connected, bool own);

    const std::unique_ptr<State> m_state;
};
