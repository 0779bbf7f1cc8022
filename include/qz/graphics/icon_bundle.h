#pragma once

#include <qz/core/array.h>
#include <qz/graphics/icon.h>

/// An array that owns a copy of each icon put into it.
class qzIconArray : public qzObjectArray<qzIcon> {
public:
    /// Removes as many of the `count` icons as there are.
    void RemoveAt(unsigned index, unsigned count = 1) {
        const unsigned rest = index < GetCount() ? GetCount() - index : 0;
        qzObjectArray::RemoveAt(index, count < rest ? count : rest);
    }
};

/// One icon for each size, so that a window can give Windows a small and a large one.
class QZ_API qzIconBundle {
public:
    qzIconBundle() = default;
    qzIconBundle(const qzIcon& icon) { AddIcon(icon); }
    qzIconBundle(const qzString& file, long type) { AddIcon(file, type); }

    /// Replaces the icon of the same size, if there is one.
    void AddIcon(const qzIcon& icon);
    /// Adds every image of the file, which a registered image handler must be able to read.
    /// Each image that fails is logged; two in a row that run into the end of the file end the
    /// loading, whatever number of images the file claims.
    void AddIcon(const qzString& file, long type);

    /// The icon of that size, else the one of the system's icon size, else the first, else
    /// qzNullIcon.
    const qzIcon& GetIcon(const qzSize& size) const;
    const qzIcon& GetIcon(qzCoord size = -1) const { return GetIcon(qzSize(size, size)); }

    size_t GetIconCount() const { return m_icons.GetCount(); }
    void DeleteIcons();

private:
    qzIconArray m_icons;
};
