// The Windows clipboard, without OLE.
#include <qz/windowing/clipboard.h>

#include <qz/core/app_base.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/dib.h>
#include <qz/graphics/metafile.h>
#include <qz/windowing/window.h>

#include "graphics/native_bitmap.h"
#include "windowing/clipboard_wait.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool g_isOpen = false;

bool Check(bool succeeded, const char* failure) {
    if (!succeeded)
        qzLogSysError("%s", qzTranslate(failure));
    return succeeded;
}

void LogUnsupportedFormat() {
    qzLogError("%s", qzTranslate("Unsupported clipboard format."));
}

void FreeMetafile(HENHMETAFILE metafile) {
    ::DeleteEnhMetaFile(metafile);
}

using UniqueMetafile = qz::Unique<HENHMETAFILE, FreeMetafile>;

/// The clipboard owns the handle only if it takes it. A null one would be a promise to render.
template <typename Owner>
bool HandOver(UINT format, Owner data) {
    const bool taken = data && ::SetClipboardData(format, data.Get());
    if (taken)
        data.Release();
    return Check(taken, "Failed to set clipboard data.");
}

qz::UniqueGlobal CopyToBlock(const char* text) {
    const size_t size = std::strlen(text) + 1;
    qz::UniqueGlobal block(::GlobalAlloc(GHND, size));
    if (const qz::GlobalLocked<> contents(block); contents)
        std::memcpy(contents.Get(), text, size);
    return block;
}

bool SetBitmap(const qzBitmap& bitmap) {
    qz::UniqueBitmap copy = qz::CopyBitmap(bitmap.GetHBITMAP());
    return copy && HandOver(CF_BITMAP, std::move(copy));
}

qzBitmap* GetBitmap() {
    qz::UniqueBitmap copy = qz::CopyBitmap(static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP)));
    if (!copy)
        return nullptr;
    auto* bitmap = new qzBitmap;
    qz::AdoptBitmap(*bitmap, copy.Release());
    return bitmap;
}

/// `allocate` is given the size of the clipboard's block.
template <typename Allocate>
void* CopyBlock(UINT format, long* length, Allocate allocate) {
    const qz::GlobalLocked<> block(::GetClipboardData(format));
    void* copy = block ? allocate(block.GetSize()) : nullptr;
    if (copy)
        std::memcpy(copy, block.Get(), block.GetSize());
    if (copy && length)
        *length = static_cast<long>(block.GetSize());
    return copy;
}

void* CopyData(qzDataFormat format, long* length) {
    switch (format) {
    case CF_BITMAP: return GetBitmap();
    case CF_TEXT:
    case CF_OEMTEXT:
        // Another program's text need not end within its block.
        return CopyBlock(CF_TEXT, length,
                         [](size_t size) { return new (std::nothrow) char[size + 1](); });
    case CF_ENHMETAFILE:
    case CF_DSPBITMAP:
    case CF_DSPENHMETAFILE: ::SetLastError(ERROR_INVALID_HANDLE); return nullptr; // no blocks
    default: return CopyBlock(format, length, [](size_t size) { return std::malloc(size); });
    }
}

} // namespace

bool qzOpenClipboard() {
    const qzWindow* owner = qzTheApp ? qzTheApp->GetTopWindow() : nullptr;
    if (!g_isOpen && owner)
        g_isOpen =
            Check(qz::OpenClipboardWhenFree(owner->GetHWND()), "Failed to open the clipboard.");
    return g_isOpen;
}

bool qzCloseClipboard() {
    return std::exchange(g_isOpen, false) &&
           Check(::CloseClipboard(), "Failed to close the clipboard.");
}

bool qzIsClipboardOpened() {
    return g_isOpen;
}

bool qzEmptyClipboard() {
    return Check(::EmptyClipboard(), "Failed to empty the clipboard.");
}

bool qzIsClipboardFormatAvailable(qzDataFormat format) {
    return ::IsClipboardFormatAvailable(format) ||
           (format == CF_BITMAP && ::IsClipboardFormatAvailable(CF_DIB)) ||
           (format == CF_METAFILEPICT && ::IsClipboardFormatAvailable(CF_ENHMETAFILE));
}

bool qzSetClipboardData(qzDataFormat format, const void* data, int, int) {
    if (!data)
        return false;

    switch (format) {
    case CF_TEXT:
    case CF_OEMTEXT: return HandOver(CF_TEXT, CopyToBlock(static_cast<const char*>(data)));
    case CF_BITMAP: return SetBitmap(*static_cast<const qzBitmap*>(data));
    case CF_DIB: {
        const HBITMAP bitmap = static_cast<const qzBitmap*>(data)->GetHBITMAP();
        return HandOver(CF_DIB, qz::UniqueGlobal(qzBitmapToDIB(bitmap)));
    }
    case CF_ENHMETAFILE: {
        const HENHMETAFILE metafile = static_cast<const qzEnhMetaFile*>(data)->GetHENHMETAFILE();
        return HandOver(CF_ENHMETAFILE, UniqueMetafile(::CopyEnhMetaFileA(metafile, nullptr)));
    }
    default: LogUnsupportedFormat(); return false;
    }
}

void* qzGetClipboardData(qzDataFormat format, long* length) {
    for (const UINT unsupported : {CF_METAFILEPICT, CF_SYLK, CF_DIF, CF_TIFF, CF_DIB, CF_PALETTE}) {
        if (format == unsupported) {
            LogUnsupportedFormat();
            return nullptr;
        }
    }

    void* data = CopyData(format, length);
    Check(data, "Failed to retrieve data from the clipboard.");
    return data;
}

qzDataFormat qzEnumClipboardFormats(qzDataFormat format) {
    return ::EnumClipboardFormats(format);
}

int qzRegisterClipboardFormat(const char* name) {
    return static_cast<int>(::RegisterClipboardFormatA(name));
}

bool qzGetClipboardFormatName(qzDataFormat format, char* buffer, int capacity) {
    return ::GetClipboardFormatNameA(format, buffer, capacity) > 0;
}
