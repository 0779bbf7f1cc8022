// Loading and saving images through the registered handlers.
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/images/image.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_stream.h>

#include "images/handler_list.h"
#include "streams/temp_file_stream.h"

using namespace qz;

namespace {

// Large enough that reading or writing a big picture takes few system calls.
constexpr unsigned kFileBufferSize = 64 * 1024;

// Logs a warning and returns null when there is no handler. LoadWith() and SaveWith() accept that
// null, so callers can pass the result straight on.
qzImageHandler* RequireHandler(long type) {
    qzImageHandler* handler = qzImage::FindHandler(type);
    if (!handler)
        qzLogWarning(qzTranslate("No image handler for type %d defined."), static_cast<int>(type));
    return handler;
}

qzImageHandler* RequireHandler(const qzString& mimeType) {
    qzImageHandler* handler = qzImage::FindHandlerMime(mimeType);
    if (!handler)
        qzLogWarning(qzTranslate("No image handler for type %s defined."), mimeType.c_str());
    return handler;
}

// Asks the handlers in turn whether they recognise the data. This works on one stream because
// CallDoCanRead() returns to the starting position after each attempt.
qzImageHandler* Probe(qzInputStream& stream) {
    return FindInList<qzImageHandler>(qzImage::GetHandlers(), [&](qzImageHandler& handler) {
        return handler.CallDoCanRead(stream);
    });
}

qzImageHandler* RequireHandler(qzInputStream& stream) {
    qzImageHandler* handler = Probe(stream);
    if (!handler)
        qzLogWarning("%s", qzTranslate("No handler found for image type."));
    return handler;
}

// The old picture goes first, even if no handler was found. A handler may also fail after filling
// part of the image, hence the second Destroy(): a failed load leaves an empty image, never the
// old or a partial one.
bool LoadWith(qzImageHandler* handler, qzImage& image, qzInputStream& stream, int index) {
    image.Destroy();
    if (handler && handler->LoadFile(&image, stream, true, index))
        return true;
    image.Destroy();
    return false;
}

// The cast is needed because handlers take a non-const image for saving as well as loading.
bool SaveWith(qzImageHandler* handler, const qzImage& image, qzOutputStream& stream) {
    return handler && handler->SaveFile(const_cast<qzImage*>(&image), stream, true);
}

// `format` is a bitmap type or a MIME type.
template <typename Format>
bool LoadFromFile(qzImage& image, const qzString& name, const Format& format, int index) {
    if (!qzFileExists(name)) {
        qzLogError(qzTranslate("Can't load image from file '%s': file does not exist."),
                   name.c_str());
        // Ends in the same state as a failure inside LoadWith().
        image.Destroy();
        return false;
    }
    qzFileInputStream file(name);
    qzBufferedInputStream stream(file);
    stream.GetInputStreamBuffer()->SetBufferIO(kFileBufferSize);
    // The type of `format` picks the overload: a number leads to the lookup by bitmap type, a
    // string to the one by MIME type.
    return image.LoadFile(stream, format, index);
}

template <typename Format>
bool SaveToFile(const qzImage& image, const qzString& name, const Format& format) {
    // The temporary copy shares its record with `image`, so the option can be set although `image`
    // is const.
    qzImage(image).SetOption(qzIMAGE_OPTION_FILENAME, name); // reaches `image` too
    qzTempFile file;
    // Ok() is tested first so that an invalid image doesn't even open a temporary file.
    if (!image.Ok() || !file.Open(name))
        return false;

    TempFileStream device(file);
    // Data passes from this buffer through `device` to `file`. The declaration order matters, as
    // the stream must be destroyed before what it writes to.
    qzBufferedOutputStream stream(device);
    stream.GetOutputStreamBuffer()->SetBufferIO(kFileBufferSize);
    // Returning here skips Commit(), so a half-written picture doesn't replace the file of that
    // name.
    if (!image.SaveFile(stream, format))
        return false;
    // Up to a buffer's worth of data may still be waiting. It has to be written before the status
    // is read, or a failure in the last part would go unnoticed and be committed.
    stream.Sync();
    return stream.IsStreamOk() && file.Commit();
}

} // namespace

// The constructors drop the result of loading, so callers find out through Ok() whether it worked.
qzImage::qzImage(const qzString& name, long type, int index) {
    qzImage::LoadFile(name, type, index);
}

qzImage::qzImage(const qzString& name, const qzString& mimeType, int index) {
    qzImage::LoadFile(name, mimeType, index);
}

qzImage::qzImage(qzInputStream& stream, long type, int index) {
    qzImage::LoadFile(stream, type, index);
}

qzImage::qzImage(qzInputStream& stream, const qzString& mimeType, int index) {
    qzImage::LoadFile(stream, mimeType, index);
}

bool qzImage::LoadFile(const qzString& name, long type, int index) {
    return LoadFromFile(*this, name, type, index);
}

bool qzImage::LoadFile(const qzString& name, const qzString& mimeType, int index) {
    return LoadFromFile(*this, name, mimeType, index);
}

bool qzImage::LoadFile(qzInputStream& stream, long type, int index) {
    // For qzBITMAP_TYPE_ANY the data chooses the handler. Probing restores the position, so
    // loading then starts at the beginning of the picture.
    qzImageHandler* handler =
        type == qzBITMAP_TYPE_ANY ? RequireHandler(stream) : RequireHandler(type);
    return LoadWith(handler, *this, stream, index);
}

bool qzImage::LoadFile(qzInputStream& stream, const qzString& mimeType, int index) {
    return LoadWith(RequireHandler(mimeType), *this, stream, index);
}

bool qzImage::SaveFile(const qzString& name) const {
    // Only the text after the last dot counts: "trip.old.png" is looked up as "png". The handler's
    // type then selects the format.
    const qzImageHandler* handler = FindHandler(name.AfterLast('.'), kAnyHandlerType);
    if (handler)
        return SaveFile(name, handler->GetType());
    qzLogError(qzTranslate("Can't save image to file '%s': unknown extension."), name.c_str());
    return false;
}

bool qzImage::SaveFile(const qzString& name, int type) const {
    return SaveToFile(*this, name, type);
}

bool qzImage::SaveFile(const qzString& name, const qzString& mimeType) const {
    return SaveToFile(*this, name, mimeType);
}

bool qzImage::SaveFile(qzOutputStream& stream, int type) const {
    // An invalid image fails before the lookup, so it causes no warning about a missing handler.
    return Ok() && SaveWith(RequireHandler(type), *this, stream);
}

bool qzImage::SaveFile(qzOutputStream& stream, const qzString& mimeType) const {
    return Ok() && SaveWith(RequireHandler(mimeType), *this, stream);
}

bool qzImage::CanRead(const qzString& name) {
    qzFileInputStream stream(name);
    return CanRead(stream);
}

// Unlike RequireHandler(), this logs nothing when no handler matches, and the stream stays where
// it was.
bool qzImage::CanRead(qzInputStream& stream) {
    return Probe(stream) != nullptr;
}

int qzImage::GetImageCount(const qzString& name, long type) {
    qzFileInputStream stream(name);
    return stream.IsOpened() ? GetImageCount(stream, type) : 0;
}

int qzImage::GetImageCount(qzInputStream& stream, long type) {
    const bool isAny = type == qzBITMAP_TYPE_ANY;
    qzImageHandler* handler = isAny ? RequireHandler(stream) : RequireHandler(type);
    if (!handler)
        return 0;
    // A handler found by probing has already accepted the stream. One looked up by type has not,
    // so it is asked before it counts.
    if (isAny || handler->CallDoCanRead(stream))
        return handler->GetImageCount(stream);
    qzLogError(qzTranslate("Image file is not of type %d."), static_cast<int>(type));
    return 0;
}
