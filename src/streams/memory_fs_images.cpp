// The bridge from the memory file system up to images and bitmaps.
#include <qz/streams/memory_fs.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/bitmap.h>
#include <qz/images/image.h>
#include <qz/streams/memory_stream.h>

#include <cstdio>

void qzMemoryFSHandler::AddFile(const qzString& name, const qzImage& image, long type) {
    // Checked before encoding, so a taken name costs no work; the byte overload below checks it
    // again.
    if (!CheckHash(name))
        return;

    qzMemoryOutputStream encoded;
    if (image.Ok() && image.SaveFile(encoded, static_cast<int>(type))) {
        // The entry copies these bytes, so `encoded` may be destroyed on return.
        AddFile(name, encoded.GetData(), encoded.GetSize());
        return;
    }
    const qzString message =
        qzString::Format(qzTranslate("Failed to store image '%s' to memory VFS!"), name.c_str());
    std::printf("'%s'\n", message.c_str());
    // Passing the finished message through "%s" keeps a '%' in the name from being read as a
    // format.
    qzLogError("%s", message.c_str());
}

void qzMemoryFSHandler::AddFile(const qzString& name, const qzBitmap& bitmap, long type) {
    AddFile(name, bitmap.ConvertToImage(), type);
}
