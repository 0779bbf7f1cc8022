// Loading the Remote Access Service.

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "net/dial_up_state.h"

using Manager = qzDialUpManagerMSW;

decltype(Manager::ms_pfnRasDial) Manager::ms_pfnRasDial;
decltype(Manager::ms_pfnRasEnumConnections) Manager::ms_pfnRasEnumConnections;
decltype(Manager::ms_pfnRasEnumEntries) Manager::ms_pfnRasEnumEntries;
decltype(Manager::ms_pfnRasGetConnectStatus) Manager::ms_pfnRasGetConnectStatus;
decltype(Manager::ms_pfnRasGetErrorString) Manager::ms_pfnRasGetErrorString;
decltype(Manager::ms_pfnRasHangUp) Manager::ms_pfnRasHangUp;
decltype(Manager::ms_pfnRasGetEntryDialParams) Manager::ms_pfnRasGetEntryDialParams;
decltype(Manager::ms_pfnRasGetProjectionInfo) Manager::ms_pfnRasGetProjectionInfo;
decltype(Manager::ms_pfnRasCreatePhonebookEntry) Manager::ms_pfnRasCreatePhonebookEntry;
decltype(Manager::ms_pfnRasEditPhonebookEntry) Manager::ms_pfnRasEditPhonebookEntry;
decltype(Manager::ms_pfnRasSetEntryDialParams) Manager::ms_pfnRasSetEntryDialParams;
decltype(Manager::ms_pfnRasGetEntryProperties) Manager::ms_pfnRasGetEntryProperties;
decltype(Manager::ms_pfnRasSetEntryProperties) Manager::ms_pfnRasSetEntryProperties;
decltype(Manager::ms_pfnRasRenameEntry) Manager::ms_pfnRasRenameEntry;
decltype(Manager::ms_pfnRasDeleteEntry) Manager::ms_pfnRasDeleteEntry;
decltype(Manager::ms_pfnRasValidateEntryName) Manager::ms_pfnRasValidateEntryName;
decltype(Manager::ms_pfnRasGetCountryInfo) Manager::ms_pfnRasGetCountryInfo;
decltype(Manager::ms_pfnRasEnumDevices) Manager::ms_pfnRasEnumDevices;
decltype(Manager::ms_pfnRasConnectionNotification) Manager::ms_pfnRasConnectionNotification;

bool qzDialUpManagerMSW::LoadService() {
    qzDynamicLibrary& library = m_state->library;
    if (!library.Load("RASAPI32")) {
        qzLogError("%s", qzTranslate("Dial up functions are unavailable because the remote access "
                                     "service (RAS) is not installed on this machine. Please "
                                     "install it."));
        return false;
    }

    const auto find = [&](const qzString& name, auto& function) {
        void* const address = library.GetSymbol(name + 'A');
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
        return address != nullptr;
    };
    const auto require = [&](const char* name, auto& function) {
        if (!find(name, function))
            qzLogError(qzTranslate("The version of remote access service (RAS) installed on this "
                                   "machine is tooold, please upgrade (the following required "
                                   "function is missing: %s)."),
                       name);
        return function != nullptr;
    };
    if (!(require("RasDial", ms_pfnRasDial) &&
          require("RasEnumConnections", ms_pfnRasEnumConnections) &&
          require("RasEnumEntries", ms_pfnRasEnumEntries) &&
          require("RasGetConnectStatus", ms_pfnRasGetConnectStatus) &&
          require("RasGetErrorString", ms_pfnRasGetErrorString) &&
          require("RasHangUp", ms_pfnRasHangUp) &&
          require("RasGetEntryDialParams", ms_pfnRasGetEntryDialParams))) {
        library.Unload();
        return false;
    }

    const qzLogNull optional;
    find("RasGetProjectionInfo", ms_pfnRasGetProjectionInfo);
    find("RasCreatePhonebookEntry", ms_pfnRasCreatePhonebookEntry);
    find("RasEditPhonebookEntry", ms_pfnRasEditPhonebookEntry);
    find("RasSetEntryDialParams", ms_pfnRasSetEntryDialParams);
    find("RasGetEntryProperties", ms_pfnRasGetEntryProperties);
    find("RasSetEntryProperties", ms_pfnRasSetEntryProperties);
    find("RasRenameEntry", ms_pfnRasRenameEntry);
    find("RasDeleteEntry", ms_pfnRasDeleteEntry);
    find("RasValidateEntryName", ms_pfnRasValidateEntryName);
    find("RasGetCountryInfo", ms_pfnRasGetCountryInfo);
    find("RasEnumDevices", ms_pfnRasEnumDevices);
    find("RasConnectionNotification", ms_pfnRasConnectionNotification);
    return true;
}
