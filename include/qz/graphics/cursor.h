#pragma once

#include <qz/graphics/gdi_image.h>

class qzImage;

/// The cursors that Windows lacks are resources of the program: link res/quazelkit.rc into it.
/// Any number not listed here gives the arrow.
enum qzStockCursor {
    qzCURSOR_ARROW = 1,
    qzCURSOR_RIGHT_ARROW = 2,
    qzCURSOR_BULLSEYE = 3,
    qzCURSOR_CROSS = 5,
    qzCURSOR_HAND = 6,
    qzCURSOR_IBEAM = 7,
    qzCURSOR_MAGNIFIER = 9,
    qzCURSOR_NO_ENTRY = 11,
    qzCURSOR_PBRUSH = 12,
    qzCURSOR_PENCIL = 13,
    qzCURSOR_PLEFT = 14,
    qzCURSOR_PRIGHT = 15,
    qzCURSOR_HELP = 16,
    qzCURSOR_SIZENESW = 18,
    qzCURSOR_SIZENS = 19,
    qzCURSOR_SIZENWSE = 20,
    qzCURSOR_SIZEWE = 21,
    qzCURSOR_SIZING = 22,
    qzCURSOR_ROLLER = 23,
    qzCURSOR_WAIT = 24,
    qzCURSOR_WATCH = 25,
    qzCURSOR_BLANK = 26,
    qzCURSOR_APPSTARTING = 27
};

/// A mouse cursor. Copies share the handle; a failed construction leaves the cursor invalid.
class QZ_API qzCursor : public qzGDIImage {
    QZ_CLASS(qzCursor)

public:
    qzCursor() = default;
    /// One of qzStockCursor.
    qzCursor(int id);
    /// From a cursor resource, or a cursor, icon or bitmap file. The hot spot is for the last two.
    explicit qzCursor(const qzString& name, long type = qzBITMAP_TYPE_CUR_RESOURCE,
                      int hotSpotX = 0, int hotSpotY = 0);
    /// Black and white at 32 x 32, with the hot spot of the image's options.
    explicit qzCursor(const qzImage& image);
    /// Cursors from X bitmaps are not supported: the result is invalid.
    qzCursor(const char bits[], int width, int height, int hotSpotX, int hotSpotY,
             const char maskBits[] = nullptr);
    qzCursor(const qzCursor& cursor);
    qzCursor& operator=(const qzCursor& cursor);

    /// True when both share their record.
    bool operator==(const qzCursor& other) const { return GetRefData() == other.GetRefData(); }
    bool operator!=(const qzCursor& other) const { return !(*this == other); }

    qzGDIImageRefData* CreateData() const override;

    QZHCURSOR GetHCURSOR() const { return static_cast<QZHCURSOR>(GetHandle()); }
    void SetHCURSOR(QZHCURSOR cursor) { SetHandle(cursor); }
};

extern QZ_API qzCursor qzNullCursor;

/// Shows the cursor until a window sets another. An invalid one is ignored.
QZ_API void qzSetCursor(const qzCursor& cursor);

/// The cursor that overrides those of all windows. The library never sets one, so this is null.
QZ_API const qzCursor* qzGetGlobalCursor();
