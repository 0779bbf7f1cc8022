#pragma once

#include <qz/net/protocol.h>

namespace qz {

/// As GetLine(), but the line keeps its end.
qzProtoError GetRawLine(qzSocketBase& socket, qzString& line);

} // namespace qz
