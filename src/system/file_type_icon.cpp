// The bridge from a file type up to the icon class.
#include <qz/graphics/icon.h>
#include <qz/system/environment.h>

#include "core/handles.h"
#include "system/mime_registry.h"

#include <shellapi.h>

namespace {

qz::UniqueIcon ExtractIconFrom(const qzString& file, int index) {
    // With this index the shell would return the number of icons in place of a handle.
    constexpr int kCountIcons = -1;
    if (index == kCountIcons)
        return {};

    const HICON icon = ::ExtractIconA(::GetModuleHandleA(nullptr), qzExpandEnvVars(file), index);
    const auto notAProgram = reinterpret_cast<HICON>(1);
    return qz::UniqueIcon(icon == notAProgram ? nullptr : icon);
}

/// Without an object to take it, the icon is only tested for.
bool LoadRegisteredIcon(qzIcon* icon, const qzString& file, int index) {
    qz::UniqueIcon handle = ExtractIconFrom(file, index);
    if (!handle)
        return false;
    if (icon) {
        qzIcon extracted;
        extracted.SetSize(qzGetHiconSize(handle));
        extracted.SetHICON(handle.Release());
        *icon = extracted;
    }
    return true;
}

} // namespace

bool qzFileType::GetIcon(qzIcon* icon, qzString* iconFile, int* iconIndex) const {
    qzString file;
    int index = 0;
    if (m_impl) {
        if (!m_impl->GetIconLocation(file, index) || !LoadRegisteredIcon(icon, file, index))
            return false;
    } else {
        file = m_info->GetIconFile();
        index = m_info->GetIconIndex();
        if (icon && !file.IsEmpty())
            icon->LoadFile(file, qzBITMAP_TYPE_ICO_RESOURCE);
    }

    if (iconFile)
        *iconFile = file;
    if (iconIndex)
        *iconIndex = index;
    return true;
}
