// The versions of the common controls that decide what a native control can do.
#pragma once

#include <qz/windowing/app.h>

namespace qz {

/// Versions of the common controls, as qzApp::GetComCtl32Version() gives them.
enum ControlsVersion {
    kControls400 = 400,
    kControls470 = 470,
    kControls471 = 471,
    kControls500 = 500,
    kControls580 = 580,
    kControls600 = 600
};

inline bool HasControls(ControlsVersion version) {
    return qzApp::GetComCtl32Version() >= version;
}

} // namespace qz
