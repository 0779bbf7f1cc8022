// Bridge to the networking layer: commands that end in a DDE request.

#include "system/execution.h"

#include <qz/core/log.h>
#include <qz/net/dde.h>

namespace qz {

bool SendDdeRequest(const DdeRequest& request) {
    qzDDEClient client;
    qzConnectionBase* const connection = client.MakeConnection("", request.server, request.topic);
    if (!connection)
        return false;
    if (const qzLogNull noLog; connection->Execute(request.command))
        return true;
    // Some programs take their commands as requests. One that has hung up instead has had its
    // connection deleted.
    return !client.GetConnections().empty() && connection->Request(request.command) != nullptr;
}

} // namespace qz
