// The handlers of bitmap and icon files and resources.
#include <qz/core/log.h>
#include <qz/graphics/bitmap.h>
#include <qz/graphics/dib.h>
#include <qz/graphics/icon.h>
#include <qz/graphics/palette.h>

#include "core/handles.h"
#include "graphics/native_bitmap.h"
#include "graphics/windowing_bridge.h"
#include "images/icon_format.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

using namespace qz;

namespace {

constexpr int kAnySize = -1;

// That index asks Windows how many icons the file holds, and the answer comes back as a handle.
constexpr int kIconCountIndex = -1;

// An entry's side of 0 stands for 256.
bool Fits(int side, int desired) {
    return desired == kAnySize || side == desired;
}

/// The size of the first picture of an icon file that has the desired width and height, either of
/// which may be any; nothing when `file` is not an icon file or holds no such picture.
std::optional<qzSize> FindIconOfSize(const qzString& file, const qzSize& desired) {
    const UniqueHandle handle(
        NullIfInvalid(::CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr)));
    qzUint8 start[kIconHeaderSize];
    DWORD done = 0;
    if (!handle || !::ReadFile(handle, start, sizeof start, &done, nullptr) || done != sizeof start)
        return std::nullopt;
    ByteReader headerBytes(start, sizeof start);
    const IconHeader header = IconHeader::Read(headerBytes);
    if (start[0] != 0 || start[1] != 0 || header.type != kIconFile || header.count == 0)
        return std::nullopt;

    // The count is a 16-bit field, so the directory is at most about a megabyte.
    std::vector<qzUint8> directory(size_t{kIconEntrySize} * header.count);
    if (!::ReadFile(handle, directory.data(), static_cast<DWORD>(directory.size()), &done, nullptr))
        return std::nullopt;
    ByteReader entries(directory.data(), done);
    for (int i = 0; i < header.count; ++i) {
        const IconEntry entry = IconEntry::Read(entries);
        if (!entries.Ok())
            return std::nullopt;
        const qzSize size(entry.width, entry.height);
        if (Fits(size.width, desired.width) && Fits(size.height, desired.height))
            return size;
    }
    return std::nullopt;
}

// An entry of an icon group in a program's resources: sizes and depth as in an icon file, then
// the number of the picture's own resource in place of its place in the file.
constexpr unsigned kGroupEntryBeforeId = 12;
constexpr DWORD kIconResourceVersion = 0x00030000;

struct GroupSearch {
    int left;
    HRSRC found;
};

BOOL CALLBACK FindNthGroup(HMODULE module, LPCSTR, LPSTR name, LONG_PTR param) {
    auto& search = *reinterpret_cast<GroupSearch*>(param);
    if (search.left-- > 0)
        return TRUE;
    search.found = ::FindResourceA(module, name, RT_GROUP_ICON);
    return FALSE;
}

/// The icon group that an index picks, as extraction reads it: counting from 0 in the order of the
/// resources, or, when negative, the group of that number.
HRSRC FindIconGroup(HMODULE module, int index) {
    if (index < 0)
        return ::FindResourceA(module, MAKEINTRESOURCEA(-index), RT_GROUP_ICON);
    GroupSearch search = {index, nullptr};
    ::EnumResourceNamesA(module, RT_GROUP_ICON, FindNthGroup, reinterpret_cast<LONG_PTR>(&search));
    return search.found;
}

/// The bytes of a resource, which live as long as the module.
ByteReader ReadResource(HMODULE module, HRSRC resource) {
    const HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    return ByteReader(bytes, bytes ? ::SizeofResource(module, resource) : 0);
}

/// The first picture of the desired size in an icon of a program or library, which is read as data
/// and never run.
HICON LoadProgramPicture(const qzString& file, int index, const qzSize& desired) {
    const std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&::FreeLibrary)> module(
        ::LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), &::FreeLibrary);
    if (!module)
        return nullptr;
    ByteReader group = ReadResource(module.get(), FindIconGroup(module.get(), index));
    const IconHeader header = IconHeader::Read(group);
    for (int i = 0; group.Ok() && i < header.count; ++i) {
        const int width = ReadIconSide(group);
        const qzSize size(width, ReadIconSide(group));
        group.Skip(kGroupEntryBeforeId - 2);
        const int id = group.Read16();
        if (!group.Ok() || !Fits(size.width, desired.width) || !Fits(size.height, desired.height))
            continue;
        const HRSRC picture = ::FindResourceA(module.get(), MAKEINTRESOURCEA(id), RT_ICON);
        ByteReader bits = ReadResource(module.get(), picture);
        const auto length = static_cast<DWORD>(bits.GetRemaining());
        const qzUint8* data = bits.ReadBytes(length);
        return data ? ::CreateIconFromResourceEx(const_cast<qzUint8*>(data), length, TRUE,
                                                 kIconResourceVersion, size.width, size.height,
                                                 LR_DEFAULTCOLOR)
                    : nullptr;
    }
    return nullptr;
}

/// Extraction knows only the system's two sizes; this takes another from an icon file, which holds
/// one icon, or from a program's icon.
HICON LoadPictureOfSize(const qzString& file, int index, const qzSize& size) {
    if (size == qzSize(kAnySize, kAnySize))
        return nullptr;
    const std::optional<qzSize> held = index == 0 ? FindIconOfSize(file, size) : std::nullopt;
    if (held)
        return static_cast<HICON>(::LoadImageA(nullptr, file.c_str(), IMAGE_ICON, held->width,
                                               held->height, LR_LOADFROMFILE));
    return LoadProgramPicture(file, index, size);
}

HICON ExtractIconOfSize(const qzString& file, int index, const qzSize& size) {
    if (index == kIconCountIndex)
        return nullptr;
    HICON icon = nullptr;
    if (size == GetSystemIconSize())
        ::ExtractIconExA(file.c_str(), index, &icon, nullptr, 1);
    else if (size == qzSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON)))
        ::ExtractIconExA(file.c_str(), index, nullptr, &icon, 1);
    else
        icon = LoadPictureOfSize(file, index, size);
    if (!icon)
        icon = ::ExtractIconA(GetProgramInstance(), file.c_str(), index);
    // A file of the wrong kind yields 1 in place of a handle.
    return reinterpret_cast<qzUIntPtr>(icon) > 1 ? icon : nullptr;
}

/// The number after the last ';' of a file name, which chooses an icon of the file. A ';' followed
/// by anything else belongs to the name, which Windows allows.
std::optional<long> IconIndexOf(const qzString& name) {
    const qzString suffix = name.AfterLast(';');
    if (suffix == name)
        return std::nullopt;
    char* end = nullptr;
    const long index = std::strtol(suffix.c_str(), &end, 10);
    while (*end == ' ')
        ++end;
    return *end == '\0' ? std::optional(index) : std::nullopt;
}

HICON LoadSystemIcon(const qzString& name) {
    const struct {
        const char* name;
        const char* id;
    } icons[] = {{"qzICON_QUESTION", IDI_QUESTION},
                 {"qzICON_WARNING", IDI_WARNING},
                 {"qzICON_ERROR", IDI_ERROR},
                 {"qzICON_INFORMATION", IDI_INFORMATION}};

    for (const auto& icon : icons) {
        if (name == icon.name)
            return ::LoadIconA(nullptr, icon.id);
    }
    return nullptr;
}

HICON LoadIconResource(const qzString& name, int width, int height) {
    if (width != kAnySize || height != kAnySize) {
        // To Windows, "any" is 0.
        return static_cast<HICON>(::LoadImageA(GetProgramInstance(), name.c_str(), IMAGE_ICON,
                                               width == kAnySize ? 0 : width,
                                               height == kAnySize ? 0 : height, LR_DEFAULTCOLOR));
    }
    const HICON icon = ::LoadIconA(GetProgramInstance(), name.c_str());
    return icon ? icon : LoadSystemIcon(name);
}

} // namespace

QZ_DYNAMIC_CLASS(qzBitmapHandler, qzObject)

bool qzBitmapHandler::Create(qzGDIImage* image, void* data, long type, int width, int height,
                             int depth) {
    qzBitmap* bitmap = qzDynamicCast<qzBitmap>(image);
    return bitmap && Create(bitmap, data, type, width, height, depth);
}

bool qzBitmapHandler::Load(qzGDIImage* image, const qzString& name, long type, int desiredWidth,
                           int desiredHeight) {
    qzBitmap* bitmap = qzDynamicCast<qzBitmap>(image);
    return bitmap && LoadFile(bitmap, name, type, desiredWidth, desiredHeight);
}

bool qzBitmapHandler::Save(qzGDIImage* image, const qzString& name, int type) {
    qzBitmap* bitmap = qzDynamicCast<qzBitmap>(image);
    return bitmap && SaveFile(bitmap, name, type);
}

bool qzBitmapHandler::Create(qzBitmap*, void*, long, int, int, int) {
    return false;
}

bool qzBitmapHandler::LoadFile(qzBitmap*, const qzString&, long, int, int) {
    return false;
}

bool qzBitmapHandler::SaveFile(qzBitmap*, const qzString&, int, const qzPalette*) {
    return false;
}

bool qzIconHandler::Create(qzGDIImage*, void*, long, int, int, int) {
    return false;
}

bool qzIconHandler::Load(qzGDIImage* image, const qzString& name, long type, int desiredWidth,
                         int desiredHeight) {
    qzIcon* icon = qzDynamicCast<qzIcon>(image);
    return icon && LoadIcon(icon, name, type, desiredWidth, desiredHeight);
}

bool qzIconHandler::Save(qzGDIImage*, const qzString&, int) {
    return false;
}

class qzBMPResourceHandler : public qzBitmapHandler {
    QZ_CLASS(qzBMPResourceHandler)

public:
    qzBMPResourceHandler()
        : qzBitmapHandler("Windows bitmap resource", "", qzBITMAP_TYPE_BMP_RESOURCE) {}

    bool LoadFile(qzBitmap* bitmap, const qzString& name, long, int, int) override {
        AdoptBitmap(*bitmap, ::LoadBitmapA(GetProgramInstance(), name.c_str()));
        if (!bitmap->Ok())
            qzLogError("Can't load bitmap '%s' from resources! Check .rc file.", name.c_str());
        return bitmap->Ok();
    }
};

QZ_DYNAMIC_CLASS(qzBMPResourceHandler, qzBitmapHandler)

class qzBMPFileHandler : public qzBitmapHandler {
    QZ_CLASS(qzBMPFileHandler)

public:
    qzBMPFileHandler() : qzBitmapHandler("Windows bitmap file", "bmp", qzBITMAP_TYPE_BMP) {}

    bool LoadFile(qzBitmap* bitmap, const qzString& name, long, int, int) override {
        qzPalette* palette = nullptr;
        const bool isLoaded = qzBMPFileToBitmap(name, bitmap, &palette);
        if (const std::unique_ptr<qzPalette> owned{palette})
            bitmap->SetPalette(*owned);
        return isLoaded;
    }

    bool SaveFile(qzBitmap* bitmap, const qzString& name, int, const qzPalette* palette) override {
        return qzBitmapToBMPFile(name, bitmap, palette ? palette : bitmap->GetPalette());
    }
};

QZ_DYNAMIC_CLASS(qzBMPFileHandler, qzBitmapHandler)

class qzICOResourceHandler : public qzIconHandler {
    QZ_CLASS(qzICOResourceHandler)

public:
    qzICOResourceHandler() : qzIconHandler("ICO resource", "ico", qzBITMAP_TYPE_ICO_RESOURCE) {}

    bool LoadIcon(qzIcon* icon, const qzString& name, long, int desiredWidth,
                  int desiredHeight) override {
        icon->SetHICON(LoadIconResource(name, desiredWidth, desiredHeight));
        icon->SetSize(qzGetHiconSize(icon->GetHICON()));
        return icon->Ok();
    }
};

QZ_DYNAMIC_CLASS(qzICOResourceHandler, qzObject)

class qzICOFileHandler : public qzIconHandler {
    QZ_CLASS(qzICOFileHandler)

public:
    qzICOFileHandler() : qzIconHandler("ICO icon file", "ico", qzBITMAP_TYPE_ICO) {}

    bool LoadIcon(qzIcon* icon, const qzString& name, long, int desiredWidth,
                  int desiredHeight) override {
        icon->UnRef();
        const std::optional<long> index = IconIndexOf(name);
        UniqueIcon handle(ExtractIconOfSize(index ? name.BeforeLast(';') : name, index.value_or(0),
                                            {desiredWidth, desiredHeight}));
        if (!handle) {
            qzLogSysError("Failed to load icon from the file '%s'", name.c_str());
            return false;
        }

        const qzSize size = qzGetHiconSize(handle);
        if ((desiredWidth != kAnySize && desiredWidth != size.width) ||
            (desiredHeight != kAnySize && desiredHeight != size.height))
            return false;
        icon->SetHICON(handle.Release());
        icon->SetSize(size);
        return true;
    }
};

QZ_DYNAMIC_CLASS(qzICOFileHandler, qzObject)

void qzGDIImage::InitStandardHandlers() {
    AddHandler(new qzBMPResourceHandler);
    AddHandler(new qzBMPFileHandler);
    AddHandler(new qzICOResourceHandler);
    AddHandler(new qzICOFileHandler);
}
