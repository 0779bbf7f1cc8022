#pragma once

#include <qz/core/object.h>
#include <qz/core/string.h>

#include <memory>

class qzWindow;

namespace qz {
class WindowWatch;
}

/// Shows a message in a small window for as long as it exists. It yields at both ends, so that the
/// message is on the screen before the work begins.
class QZ_API qzBusyInfo : public qzObject {
public:
    explicit qzBusyInfo(const qzString& message, qzWindow* parent = nullptr);
    qzBusyInfo(const qzBusyInfo&) = delete;
    qzBusyInfo& operator=(const qzBusyInfo&) = delete;
    ~qzBusyInfo() override;

private:
    /// The frame goes with its parent, which may be before this object does.
    std::unique_ptr<qz::WindowWatch> m_infoFrame;
};
