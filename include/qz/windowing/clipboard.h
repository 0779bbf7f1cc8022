/// \file
/// The clipboard: through data objects, or directly for a few fixed formats. Main thread only.
#pragma once

#include <qz/core/object.h>
#include <qz/windowing/data_object.h>

/// The portable shape of a clipboard. qzClipboard has the same operations without deriving from it.
class QZ_API qzClipboardBase : public qzObject {
public:
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpened() const = 0;
    virtual bool SetData(qzDataObject* data) = 0;
    virtual bool AddData(qzDataObject* data) = 0;
    virtual bool IsSupported(qzDataFormat format) = 0;
    virtual bool GetData(qzDataObject& data) = 0;
    virtual void Clear() = 0;
    virtual bool Flush() { return false; }
    virtual void UsePrimarySelection(bool = true) {}
};

/// The OLE clipboard, which holds one data object. Use qzTheClipboard.
class QZ_API qzClipboard : public qzObject {
    QZ_CLASS(qzClipboard)

public:
    qzClipboard() = default;
    qzClipboard(const qzClipboard&) = delete;
    qzClipboard& operator=(const qzClipboard&) = delete;
    /// Empties the clipboard if it still holds data of this object's that was not flushed.
    ~qzClipboard() override;

    /// This clipboard is always open.
    virtual bool Open() { return true; }
    virtual void Close() {}
    virtual bool IsOpened() const { return true; }

    /// Like AddData(), except that null is accepted and changes nothing.
    virtual bool SetData(qzDataObject* data);
    /// Replaces the contents. On success the clipboard owns `data`, which came from `new`;
    /// on failure an error is logged and it stays the caller's.
    virtual bool AddData(qzDataObject* data);

    virtual bool IsSupported(qzDataFormat format);
    /// Gives `data` the first format, in the clipboard's order, that it accepts.
    virtual bool GetData(qzDataObject& data);
    virtual void Clear();
    /// Has the data stay on the clipboard when the application ends.
    virtual bool Flush();
    /// Whether what AddData() put there is still on the clipboard, not yet flushed.
    bool HoldsOwnData() const;

private:
    void ForgetPendingData();

    /// What AddData() put on the clipboard and Flush() has not yet rendered, while it lives.
    qzIDataObject* m_pendingData = nullptr;
};

/// There while the library is initialised.
extern QZ_API qzClipboard* qzTheClipboard;

// The Windows clipboard, without OLE. These log their failures.

/// Needs the application's top window. Calls do not nest: one qzCloseClipboard() ends them all.
QZ_API bool qzOpenClipboard();
QZ_API bool qzCloseClipboard();
QZ_API bool qzIsClipboardOpened();
QZ_API bool qzEmptyClipboard();

/// A DIB also counts as qzDF_BITMAP, and an enhanced metafile as qzDF_METAFILE.
QZ_API bool qzIsClipboardFormatAvailable(qzDataFormat format);

/// Puts a copy of `data` on the open clipboard: a zero-terminated text for qzDF_TEXT and
/// qzDF_OEMTEXT, a qzBitmap for qzDF_BITMAP and qzDF_DIB, a qzEnhMetaFile for qzDF_ENHMETAFILE.
/// The width and the height are ignored.
QZ_API bool qzSetClipboardData(qzDataFormat format, const void* data, int width = 0,
                               int height = 0);

/// A copy of what the open clipboard holds, or null. How the caller frees it depends on the format:
/// - qzDF_BITMAP: a qzBitmap, for `delete`; `length` is left alone.
/// - qzDF_TEXT and qzDF_OEMTEXT: a zero-terminated `char` array, for `delete[]`.
/// - formats above 9 that lie in global memory, such as registered ones: a block for `free()`.
/// `length` receives the size of the clipboard's block, which may be more than was put there.
QZ_API void* qzGetClipboardData(qzDataFormat format, long* length = nullptr);

/// The format after `format` on the open clipboard. qzDF_INVALID starts and ends the list.
QZ_API qzDataFormat qzEnumClipboardFormats(qzDataFormat format);
QZ_API int qzRegisterClipboardFormat(const char* name);
/// False for a format that was not registered by name.
QZ_API bool qzGetClipboardFormatName(qzDataFormat format, char* buffer, int capacity);
