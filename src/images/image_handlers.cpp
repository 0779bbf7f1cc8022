// The base of the format handlers, and their registry.
#include <qz/core/list.h>
#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/core/translate.h>
#include <qz/images/bmp_handler.h>
#include <qz/images/gif_handler.h>
#include <qz/images/ico_handler.h>
#include <qz/images/jpeg_handler.h>
#include <qz/images/pcx_handler.h>
#include <qz/images/png_handler.h>
#include <qz/images/pnm_handler.h>
#include <qz/images/tiff_handler.h>
#include <qz/images/xpm_handler.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_stream.h>

#include "core/text_case.h"
#include "images/handler_list.h"

#include <algorithm>
#include <string_view>

using qz::FindInList;

QZ_ABSTRACT_CLASS(qzImageHandler, qzObject)

void qzImageHandler::Describe(const char* name, const char* extension, const char* mimeType,
                              long type, const char* otherExtensions) {
    m_name = name;
    m_extension = extension;
    // Further extensions share one string, separated by spaces, which is the form that
    // HasExtension() takes apart.
    m_otherExtensions = otherExtensions;
    m_mime = mimeType;
    m_type = type;
}

bool qzImageHandler::HasExtension(const qzString& extension) const {
    if (m_extension.CmpNoCase(extension.c_str()) == 0)
        return true;
    // Every thread looks handlers up, so their strings are read in place and never shared by a
    // copy.
    std::string_view others = m_otherExtensions.View();
    while (!others.empty()) {
        // `end` is the length of the next word. For "jpeg jpe" it is 4, then 3, where find() meets
        // no space and the size takes over.
        const size_t end = std::min(others.find(' '), others.size());
        // Doubled or leading spaces give empty words, which must not match an empty extension.
        if (end > 0 && qz::EqualAsciiNoCase(others.substr(0, end), extension.View()))
            return true;
        // Drops the word and its space. The last word has no space after it, and removing more
        // than the view holds would be undefined.
        others.remove_prefix(std::min(end + 1, others.size()));
    }
    return false;
}

// The base refuses to load or save, so a format supports only the directions that it overrides.
bool qzImageHandler::LoadFile(qzImage*, qzInputStream&, bool, int) {
    return false;
}

bool qzImageHandler::SaveFile(qzImage*, qzOutputStream&, bool) {
    return false;
}

int qzImageHandler::GetImageCount(qzInputStream&) {
    return 1;
}

bool qzImageHandler::CanRead(const qzString& name) {
    if (!qzFileExists(name)) {
        qzLogError(qzTranslate("Can't check image format of file '%s': file does not exist."),
                   name.c_str());
        return false;
    }
    qzFileInputStream stream(name);
    return CallDoCanRead(stream);
}

// Leaves the stream where it was, so that handlers can be tried one after another and the chosen
// one can load from the same place. A stream that can't tell its position counts as unreadable.
bool qzImageHandler::CallDoCanRead(qzInputStream& stream) {
    const long start = stream.TellI();
    if (start == qzBAD_OFFSET)
        return false;
    const bool canRead = DoCanRead(stream);
    // The seek comes first in the condition so that it also runs after a refusal. The other way
    // round, the next handler would start in the wrong place.
    return stream.SeekI(start) != qzBAD_OFFSET && canRead;
}

qzList qzImage::sm_handlers;

// Takes ownership of a heap-allocated handler. One whose type is already registered is deleted at
// once, so the caller must not use the pointer afterwards. The type must be set before the call.
void qzImage::AddHandler(qzImageHandler* handler) {
    sm_handlers.DeleteContents(true);
    if (FindHandler(handler->GetType()))
        delete handler;
    else
        sm_handlers.Append(handler);
}

void qzImage::InsertHandler(qzImageHandler* handler) {
    sm_handlers.DeleteContents(true);
    if (FindHandler(handler->GetType()))
        delete handler;
    else
        sm_handlers.Insert(handler);
}

// The list owns its handlers, so pointers to the removed one must not be used again.
bool qzImage::RemoveHandler(const qzString& name) {
    qzImageHandler* handler = FindHandler(name);
    return handler && sm_handlers.DeleteObject(handler);
}

qzImageHandler* qzImage::FindHandler(const qzString& name) {
    return FindInList<qzImageHandler>(sm_handlers, qz::Named(name));
}

qzImageHandler* qzImage::FindHandler(const qzString& extension, long type) {
    return FindInList<qzImageHandler>(sm_handlers, qz::WithExtension(extension, type));
}

qzImageHandler* qzImage::FindHandler(long type) {
    return FindInList<qzImageHandler>(sm_handlers, qz::OfType(type));
}

// Letter case is ignored: "IMAGE/PNG" finds the handler for "image/png".
qzImageHandler* qzImage::FindHandlerMime(const qzString& mimeType) {
    return FindInList<qzImageHandler>(sm_handlers, [&](const qzImageHandler& handler) {
        return handler.GetMimeType().CmpNoCase(mimeType.c_str()) == 0;
    });
}

void qzImage::InitStandardHandlers() {
    AddHandler(new qzBMPHandler);
    AddHandler(new qzXPMHandler);
}

// Handler pointers obtained earlier are invalid after this.
void qzImage::CleanUpHandlers() {
    sm_handlers.DeleteContents(true);
    sm_handlers.Clear();
}

// Can be called again without piling up duplicates, since AddHandler() discards types that are
// already present.
void qzInitAllImageHandlers() {
    qzImage::AddHandler(new qzPNGHandler);
    qzImage::AddHandler(new qzJPEGHandler);
    qzImage::AddHandler(new qzTIFFHandler);
    qzImage::AddHandler(new qzGIFHandler);
    qzImage::AddHandler(new qzPNMHandler);
    qzImage::AddHandler(new qzPCXHandler);
    qzImage::AddHandler(new qzICOHandler);
    qzImage::AddHandler(new qzCURHandler);
    qzImage::AddHandler(new qzANIHandler);
}

// Ties the registry to the module's lifetime: BMP and XPM are registered at its start, and all
// handlers are released at its end. The other formats need qzInitAllImageHandlers().
class qzImageModule : public qzModule {
    QZ_CLASS(qzImageModule)

public:
    bool OnInit() override {
        qzImage::InitStandardHandlers();
        return true;
    }
    void OnExit() override { qzImage::CleanUpHandlers(); }
};

QZ_DYNAMIC_CLASS(qzImageModule, qzModule)
