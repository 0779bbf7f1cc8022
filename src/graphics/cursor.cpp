/*
 * Makes cursors from stock numbers, resources, files and images, and keeps each handle in
 * reference data that knows whether to destroy it. Constructors get a handle from one of the
 * loading helpers and store it with SetHCURSOR(); if loading fails, the handle is null. Stock
 * cursors are held without ownership, while data made by CreateData() owns its handle.
 */
#include <qz/graphics/cursor.h>

#include <qz/graphics/dib.h>

#include "core/handles.h"
#include "graphics/cursor_files.h"
#include "graphics/windowing_bridge.h"
#include "images/pixels.h"

using namespace qz;

namespace {

class qzCursorRefData : public qzGDIImageRefData {
public:
    explicit qzCursorRefData(bool ownsHandle) : m_ownsHandle(ownsHandle) {
        // Every cursor starts with the nominal size, whatever its handle turns out to hold.
        m_width = m_height = kCursorSize;
    }
    ~qzCursorRefData() override { Free(); }

    // A handle that is not owned is merely forgotten. Clearing it also makes a second call
    // harmless, such as the one from the destructor.
    void Free() final {
        if (m_handle && m_ownsHandle)
            ::DestroyCursor(static_cast<HCURSOR>(m_handle));
        m_handle = nullptr;
    }

private:
    const bool m_ownsHandle;
};

struct StockCursor {
    qzStockCursor id;
    const char* name; // one of the system's numbers, or a resource of the program
};

// An unknown number gives the arrow. A listed cursor whose resource is absent gives null instead,
// as the load is returned directly.
HCURSOR LoadStockCursor(int id) {
    static const StockCursor kCursors[] = {
        {qzCURSOR_RIGHT_ARROW, "qzCURSOR_RIGHT_ARROW"},
        {qzCURSOR_BULLSEYE, "qzCURSOR_BULLSEYE"},
        {qzCURSOR_CROSS, IDC_CROSS},
        {qzCURSOR_HAND, "qzCURSOR_HAND"},
        {qzCURSOR_IBEAM, IDC_IBEAM},
        {qzCURSOR_MAGNIFIER, "qzCURSOR_MAGNIFIER"},
        {qzCURSOR_NO_ENTRY, "qzCURSOR_NO_ENTRY"},
        {qzCURSOR_PBRUSH, "qzCURSOR_PBRUSH"},
        {qzCURSOR_PENCIL, "qzCURSOR_PENCIL"},
        {qzCURSOR_PLEFT, "qzCURSOR_PLEFT"},
        {qzCURSOR_PRIGHT, "qzCURSOR_PRIGHT"},
        {qzCURSOR_HELP, IDC_HELP},
        {qzCURSOR_SIZENESW, IDC_SIZENESW},
        {qzCURSOR_SIZENS, IDC_SIZENS},
        {qzCURSOR_SIZENWSE, IDC_SIZENWSE},
        {qzCURSOR_SIZEWE, IDC_SIZEWE},
        {qzCURSOR_SIZING, "qzCURSOR_SIZING"},
        {qzCURSOR_ROLLER, "qzCURSOR_ROLLER"},
        {qzCURSOR_WAIT, IDC_WAIT},
        {qzCURSOR_WATCH, "qzCURSOR_WATCH"},
        {qzCURSOR_BLANK, "qzCURSOR_BLANK"},
        {qzCURSOR_APPSTARTING, IDC_APPSTARTING},
    };
    for (const StockCursor& cursor : kCursors) {
        // System cursors are numbers disguised as string pointers and need a null instance; real
        // strings name resources in the program.
        if (cursor.id == id)
            return ::LoadCursorA(IS_INTRESOURCE(cursor.name) ? nullptr : GetProgramInstance(),
                                 cursor.name);
    }
    return ::LoadCursorA(nullptr, IDC_ARROW);
}

// The flags decide whether the name means a resource or a file. Zero for both sizes, without
// LR_DEFAULTSIZE, keeps the cursor's stored size.
HCURSOR LoadCursorImage(const qzString& name, UINT flags) {
    return static_cast<HCURSOR>(
        ::LoadImageA(GetProgramInstance(), name.c_str(), IMAGE_CURSOR, 0, 0, flags));
}

HCURSOR CreateFromBitmapFile(const qzString& name, const qzPoint& hotSpot) {
    // The bitmap and palette are released on every way out; only the cursor is handed to the
    // caller.
    UniqueBitmap bitmap;
    UniquePalette palette;
    if (!qzBMPFileToHandles(name, bitmap.Receive(), palette.Receive()))
        return nullptr;
    return qzCursorFromBitmapHandle(GetProgramInstance(), bitmap, hotSpot);
}

// A position outside 0 to kCursorSize - 1 falls back to 0, the left or top edge.
int GetHotSpot(const qzImage& image, const char* option) {
    const int position = image.GetOptionInt(option);
    return position >= 0 && position < kCursorSize ? position : 0;
}

HCURSOR CreateFromImage(const qzImage& original) {
    const qzImage image = original.Scale(kCursorSize, kCursorSize);
    if (!image.Ok())
        return nullptr;

    // Windows combines the planes per pixel: an AND bit alone leaves the screen visible, an XOR
    // bit alone gives white, and neither gives black. Zeroed planes therefore start as solid
    // black.
    qzUint8 andPlane[kCursorSize * kCursorSize / 8] = {};
    qzUint8 xorPlane[sizeof andPlane] = {};
    const std::optional<Rgb> mask = GetMaskColour(image);
    int i = 0;
    for (const Rgb pixel : Pixels(image)) {
        if (pixel == mask)
            andPlane[i / 8] |= 0x80 >> i % 8;
        else if (pixel.red / 3 + pixel.green / 3 + pixel.blue / 3 > 127)
            xorPlane[i / 8] |= 0x80 >> i % 8;
        ++i;
    }
    return ::CreateCursor(GetProgramInstance(), GetHotSpot(image, qzIMAGE_OPTION_HOTSPOT_X),
                          GetHotSpot(image, qzIMAGE_OPTION_HOTSPOT_Y), kCursorSize, kCursorSize,
                          andPlane, xorPlane);
}

} // namespace

QZ_DYNAMIC_CLASS(qzCursor, qzGDIObject)

qzCursor qzNullCursor;

qzCursor::qzCursor(int id) {
    // Has to precede SetHCURSOR(), so that the handle lands in data that does not own it; data
    // from CreateData() would destroy a shared system cursor.
    SetRefData(new qzCursorRefData(false));
    SetHCURSOR(LoadStockCursor(id));
}

// The hot spot arguments count only for icon and bitmap files. Any type not listed leaves the
// cursor without a handle.
qzCursor::qzCursor(const qzString& name, long type, int hotSpotX, int hotSpotY) {
    qzSize size(kCursorSize, kCursorSize);
    switch (type) {
    case qzBITMAP_TYPE_CUR_RESOURCE: SetHCURSOR(LoadCursorImage(name, LR_DEFAULTCOLOR)); break;
    case qzBITMAP_TYPE_CUR: SetHCURSOR(LoadCursorImage(name, LR_LOADFROMFILE)); break;
    case qzBITMAP_TYPE_ICO:
        SetHCURSOR(qzCursorFromIconFile(name, GetProgramInstance(), {hotSpotX, hotSpotY}, size));
        break;
    case qzBITMAP_TYPE_BMP: SetHCURSOR(CreateFromBitmapFile(name, {hotSpotX, hotSpotY})); break;
    }
    // Only the icon case passes `size` on; the others record the nominal size.
    SetSize(size);
}

qzCursor::qzCursor(const qzImage& image) {
    SetHCURSOR(CreateFromImage(image));
}

qzCursor::qzCursor(const char[], int, int, int, int, const char[]) {}

qzCursor::qzCursor(const qzCursor& cursor) = default;
qzCursor& qzCursor::operator=(const qzCursor& cursor) = default;

qzGDIImageRefData* qzCursor::CreateData() const {
    return new qzCursorRefData(true);
}

// An invalid cursor leaves the current one showing, whereas passing null to Windows would hide it.
void qzSetCursor(const qzCursor& cursor) {
    if (cursor.Ok())
        ::SetCursor(cursor.GetHCURSOR());
}

const qzCursor* qzGetGlobalCursor() {
    return nullptr;
}
