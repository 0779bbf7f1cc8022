#include <qz/graphics/icon_bundle.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/bitmap.h>
#include <qz/images/image.h>
#include <qz/streams/file_stream.h>

#include "graphics/native_bitmap.h"

void qzIconBundle::AddIcon(const qzIcon& icon) {
    for (qzIcon& held : m_icons) {
        if (held.Ok() && held.GetSize() == icon.GetSize()) {
            held = icon;
            return;
        }
    }
    m_icons.Add(icon);
}

void qzIconBundle::AddIcon(const qzString& file, long type) {
    qzFileInputStream device(file);
    if (!device.IsOpened())
        return;
    qzBufferedInputStream stream(device);
    // An animated cursor may claim 2^31 frames in a few bytes. A broken picture can read to the
    // end of the data and still have good ones after it, but two in a row mean the pictures
    // have run out.
    const int count = qzImage::GetImageCount(stream, type);
    bool hasReachedTheEnd = false;
    for (int i = 0; i < count; ++i) {
        stream.SeekI(0);
        qzImage image;
        if (image.LoadFile(stream, type, i)) {
            AddIcon(qzIcon(qzBitmap(image)));
            hasReachedTheEnd = false;
            continue;
        }
        qzLogError(qzTranslate("Failed to load image %d from file '%s'."), i, file.c_str());
        if (hasReachedTheEnd && stream.Eof())
            break;
        hasReachedTheEnd = stream.Eof();
    }
}

const qzIcon& qzIconBundle::GetIcon(const qzSize& size) const {
    for (const qzSize& wanted : {size, qz::GetSystemIconSize()}) {
        for (const qzIcon& icon : m_icons) {
            if (icon.Ok() && icon.GetSize() == wanted)
                return icon;
        }
    }
    return m_icons.IsEmpty() ? qzNullIcon : m_icons[0];
}

void qzIconBundle::DeleteIcons() {
    m_icons.Empty();
}
