// What the splitter and the sash window draw alike.
#pragma once

#include <qz/core/geometry.h>

class qzDC;
class qzWindow;

namespace qz {

/// Inverts a line across the client area, and across the children too. `orientation` is that of
/// the line. Doing it twice leaves no trace.
void InvertTracker(const qzWindow& window, int orientation, int position);

void DrawPlainBorder(qzDC& dc, const qzSize& client);
void DeselectTools(qzDC& dc);

} // namespace qz
