/*
 * Reads GIF pictures through a decoder made afresh on the stream for each call, so no decoding
 * state outlives a call. Loading decodes one frame and converts it into the image, while counting
 * puts the stream back where it stood. Saving is refused.
 */
#include <qz/images/gif_handler.h>

#include <qz/images/gif_decoder.h>

#include "images/codec_support.h"

using qz::Fail;
using qz::FailForSize;

QZ_DYNAMIC_CLASS(qzGIFHandler, qzImageHandler)

qzGIFHandler::qzGIFHandler() {
    Describe("GIF file", "gif", "image/gif", qzBITMAP_TYPE_GIF);
}

bool qzGIFHandler::DoCanRead(qzInputStream& stream) {
    return qzGIFDecoder(&stream).CanRead();
}

bool qzGIFHandler::LoadFile(qzImage* image, qzInputStream& stream, bool verbose, int index) {
    constexpr char kNoMemory[] = "GIF: not enough memory.";
    image->Destroy();
    qzGIFDecoder decoder(&stream, true);
    unsigned refusedWidth = 0, refusedHeight = 0;
    // Index -1 leaves the choice to the handler, which takes frame 0.
    switch (decoder.ReadOneFrame(index == -1 ? 0 : index, refusedWidth, refusedHeight)) {
    case qzGIF_OK: break;
    // Goes on where the errors below return, so that a picture cut short can still be converted;
    // the frame count then tells whether there is one.
    case qzGIF_TRUNCATED: Fail(verbose, "GIF: data stream seems to be truncated."); break;
    case qzGIF_BAD_FORMAT: return Fail(verbose, "GIF: error in GIF image format.");
    case qzGIF_NO_MEMORY:
        return FailForSize(refusedWidth, refusedHeight, "GIF", verbose, kNoMemory);
    default: return Fail(verbose, "GIF: unknown error!!!");
    }
    if (decoder.GetNumberOfFrames() == 0)
        return Fail(true, "GIF: Invalid gif index.");
    return decoder.ConvertToImage(image) ||
           FailForSize(decoder.GetWidth(), decoder.GetHeight(), "GIF", verbose, kNoMemory);
}

int qzGIFHandler::GetImageCount(qzInputStream& stream) {
    const long position = stream.TellI();
    const int count = qzGIFDecoder(&stream, true).CountFrames();
    stream.SeekI(position);
    return count;
}

bool qzGIFHandler::SaveFile(qzImage*, qzOutputStream&, bool verbose) {
    return Fail(verbose, "GIF: Couldn't save image: GIF files are read, but not written.");
}
