/*
 * Manages the data record of an image and the list, shared by all images, of handlers for the
 * image formats. Handlers are looked up by name, by extension and type, or by type alone.
 */
#include <qz/graphics/gdi_image.h>

#include "images/handler_list.h"

using qz::FindInList;

qzList qzGDIImage::ms_handlers;

qzGDIImageRefData& qzGDIImage::EnsureData() {
    if (!GetRefData())
        SetRefData(CreateData());
    return *GetImageData();
}

void qzGDIImage::SetSize(int width, int height) {
    SetWidth(width);
    SetHeight(height);
}

// The handle is cleared after Free() so that the record does not keep a stale one. An image
// without data also counts as success.
bool qzGDIImage::FreeResource(bool) {
    if (qzGDIImageRefData* data = GetImageData()) {
        data->Free();
        data->m_handle = nullptr;
    }
    return true;
}

void qzGDIImage::AddHandler(qzGDIImageHandler* handler) {
    ms_handlers.Append(handler);
}

void qzGDIImage::InsertHandler(qzGDIImageHandler* handler) {
    ms_handlers.Insert(handler);
}

bool qzGDIImage::RemoveHandler(const qzString& name) {
    qzGDIImageHandler* handler = FindHandler(name);
    return handler && ms_handlers.DeleteObject(handler);
}

qzGDIImageHandler* qzGDIImage::FindHandler(const qzString& name) {
    return FindInList<qzGDIImageHandler>(ms_handlers, qz::Named(name));
}

qzGDIImageHandler* qzGDIImage::FindHandler(const qzString& extension, long type) {
    return FindInList<qzGDIImageHandler>(ms_handlers, qz::WithExtension(extension, type));
}

qzGDIImageHandler* qzGDIImage::FindHandler(long type) {
    return FindInList<qzGDIImageHandler>(ms_handlers, qz::OfType(type));
}

// The list owns its handlers, so they must come from new. Clearing it afterwards leaves no
// dangling pointers.
void qzGDIImage::CleanUpHandlers() {
    for (qzObject* handler : ms_handlers)
        delete handler;
    ms_handlers.Clear();
}
