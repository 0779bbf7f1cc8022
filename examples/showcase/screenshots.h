#pragma once

#include "main_frame.h"

namespace showcase {

/// Shows each page whose title contains `titlePart`, in whatever case, and saves a picture of the
/// frame in `folder`. False, after saying why, if there is no such page or a file is not written.
bool SaveScreenshots(MainFrame& frame, const qzString& folder, const qzString& titlePart);

} // namespace showcase
