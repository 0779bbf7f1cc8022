#pragma once

namespace qz {

/// A window class that the application registers in two variants.
struct WindowClassName {
    const char* redrawing; ///< Repaints the whole window when its size changes.
    const char* plain;     ///< Repaints only what is uncovered.

    constexpr const char* Choose(bool fullRepaintOnResize) const {
        return fullRepaintOnResize ? redrawing : plain;
    }
};

constexpr WindowClassName kWindowClass{"qzWindowClass", "qzWindowClassNR"};
constexpr WindowClassName kMDIFrameClass{"qzMDIFrameClass", "qzMDIFrameClassNR"};
constexpr WindowClassName kMDIChildFrameClass{"qzMDIChildFrameClass", "qzMDIChildFrameClassNR"};

} // namespace qz
