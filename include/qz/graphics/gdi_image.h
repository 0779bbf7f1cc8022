/// \file
/// What bitmaps, icons and cursors have in common, and the handlers that load them.
#pragma once

#include <qz/core/geometry.h>
#include <qz/core/string.h>
#include <qz/graphics/gdi_object.h>
#include <qz/images/bitmap_type.h>

class qzGDIImage;
class qzList;

/// The record that copies of a bitmap, icon or cursor share.
class QZ_API qzGDIImageRefData : public qzGDIRefData {
public:
    /// Releases the native handle. The destructor of each derived record calls it.
    virtual void Free() = 0;

    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
    QZHANDLE m_handle = nullptr;
};

/// Creates, loads and saves one kind of GDI image in one bitmap type.
class QZ_API qzGDIImageHandler : public qzObject {
public:
    qzGDIImageHandler() = default;
    qzGDIImageHandler(const qzString& name, const qzString& extension, long type)
        : m_name(name), m_extension(extension), m_type(type) {}

    virtual bool Create(qzGDIImage* image, void* data, long type, int width, int height,
                        int depth = 1) = 0;
    /// A desired size of -1 takes whatever there is.
    virtual bool Load(qzGDIImage* image, const qzString& name, long type, int desiredWidth,
                      int desiredHeight) = 0;
    virtual bool Save(qzGDIImage* image, const qzString& name, int type) = 0;

    const qzString& GetName() const { return m_name; }
    const qzString& GetExtension() const { return m_extension; }
    long GetType() const { return m_type; }

    void SetName(const qzString& name) { m_name = name; }
    void SetExtension(const qzString& extension) { m_extension = extension; }
    void SetType(long type) { m_type = type; }

private:
    qzString m_name;
    qzString m_extension;
    long m_type = qzBITMAP_TYPE_INVALID;
};

/// The base of qzBitmap, qzIcon and qzCursor. The setters change the shared record in place, so
/// every copy sees them; they make a record when there is none.
class QZ_API qzGDIImage : public qzGDIObject {
public:
    bool Ok() const { return GetHandle() != nullptr; }

    QZHANDLE GetHandle() const { return GetImageData() ? GetImageData()->m_handle : nullptr; }
    int GetWidth() const { return GetImageData() ? GetImageData()->m_width : 0; }
    int GetHeight() const { return GetImageData() ? GetImageData()->m_height : 0; }
    int GetDepth() const { return GetImageData() ? GetImageData()->m_depth : 0; }
    qzSize GetSize() const { return qzSize(GetWidth(), GetHeight()); }

    /// The image owns `handle` from now on. A handle that it held before is not released.
    void SetHandle(QZHANDLE handle) { EnsureData().m_handle = handle; }
    void SetWidth(int width) { EnsureData().m_width = width; }
    void SetHeight(int height) { EnsureData().m_height = height; }
    void SetDepth(int depth) { EnsureData().m_depth = depth; }
    void SetSize(int width, int height);
    void SetSize(const qzSize& size) { SetSize(size.width, size.height); }

    bool FreeResource(bool force = false) override;
    QZHANDLE GetResourceHandle() const override { return GetHandle(); }

    /// The registry deletes the handler at clean-up.
    static void AddHandler(qzGDIImageHandler* handler);
    static void InsertHandler(qzGDIImageHandler* handler);
    /// Does not delete the handler: it is the caller's again.
    static bool RemoveHandler(const qzString& name);
    static qzGDIImageHandler* FindHandler(const qzString& name);
    /// Case does not count in the extension. A type of -1 matches any.
    static qzGDIImageHandler* FindHandler(const qzString& extension, long type);
    static qzGDIImageHandler* FindHandler(long type);
    static qzList& GetHandlers() { return ms_handlers; }

    /// Registers the handlers of bitmap and icon files and resources.
    static void InitStandardHandlers();
    static void CleanUpHandlers();

protected:
    /// A new, empty record of the class's own kind.
    virtual qzGDIImageRefData* CreateData() const = 0;

    qzGDIImageRefData* GetImageData() const {
        return static_cast<qzGDIImageRefData*>(GetRefData());
    }
    qzGDIImageRefData& EnsureData();

    static qzList ms_handlers;
};
