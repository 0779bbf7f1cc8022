#pragma once

namespace qz {

/// The control bar's size until the frame stretches it.
constexpr int kPreviewBarWidth = 400;
constexpr int kPreviewBarHeight = 40;

} // namespace qz
