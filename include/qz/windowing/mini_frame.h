#pragma once

#include <qz/windowing/frame.h>

constexpr long qzDEFAULT_MINI_FRAME_STYLE =
    qzCAPTION | qzSYSTEM_MENU | qzRESIZE_BORDER | qzCLIP_CHILDREN | qzFRAME_TOOL_WINDOW;

/// A small floating frame, such as a palette of tools. Its looks come from its style alone.
class QZ_API qzMiniFrame : public qzFrame {
    QZ_CLASS(qzMiniFrame)

public:
    qzMiniFrame() = default;
    qzMiniFrame(qzWindow* parent, qzWindowID id, const qzString& title,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = qzDEFAULT_MINI_FRAME_STYLE, const qzString& name = qzFrameNameStr)
        : qzFrame(parent, id, title, pos, size, style, name) {}
};
