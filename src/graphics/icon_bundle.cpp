#include <qz/graphics/icon_bundle.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/bitmap.h>
#include <qz/images/image.h>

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
    const int count = qzImage::GetImageCount(file, type);
    for (int i = 0; i < count; ++i) {
        const qzImage image(file, type, i);
        if (image.Ok())
            AddIcon(qzIcon(qzBitmap(image)));
        else
            qzLogError(qzTranslate("Failed to load image %d from file '%s'."), i, file.c_str());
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
