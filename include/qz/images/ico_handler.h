/// \file
/// Icon, cursor and animated-cursor files. They are read from the very start of their stream.
#pragma once

#include <qz/images/bmp_handler.h>

/// Loads the widest and most colourful picture unless an index is given (a side stored as 0 is
/// 256 pixels); a picture stored as a PNG file is read as the PNG handler reads one. Saves one
/// picture of 256 colours and at most 256 x 256 pixels.
class QZ_API qzICOHandler : public qzBMPHandler {
    QZ_CLASS(qzICOHandler)

public:
    qzICOHandler();

    bool LoadFile(qzImage* image, qzInputStream& stream, bool verbose = true,
                  int index = -1) override;
    bool SaveFile(qzImage* image, qzOutputStream& stream, bool verbose = true) override;
    int GetImageCount(qzInputStream& stream) override;

    /// Reads an icon file that begins at the present position of the stream.
    virtual bool DoLoadFile(qzImage* image, qzInputStream& stream, bool verbose, int index);

protected:
    bool DoCanRead(qzInputStream& stream) override;
};

/// The hot spot travels in qzIMAGE_OPTION_HOTSPOT_X and _Y; without them the centre is saved.
class QZ_API qzCURHandler : public qzICOHandler {
    QZ_CLASS(qzCURHandler)

public:
    qzCURHandler();

protected:
    bool DoCanRead(qzInputStream& stream) override;
};

/// The index chooses a frame. It cannot save.
class QZ_API qzANIHandler : public qzCURHandler {
    QZ_CLASS(qzANIHandler)

public:
    qzANIHandler();

    bool LoadFile(qzImage* image, qzInputStream& stream, bool verbose = true,
                  int index = -1) override;
    bool SaveFile(qzImage* image, qzOutputStream& stream, bool verbose = true) override;
    /// The number of frames that the file's header states, or -1.
    int GetImageCount(qzInputStream& stream) override;

protected:
    bool DoCanRead(qzInputStream& stream) override;
};
