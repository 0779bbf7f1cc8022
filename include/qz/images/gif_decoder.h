#pragma once

#include <qz/core/defs.h>

#include <memory>
#include <vector>

class qzImage;
class qzInputStream;
struct GIFImage;

enum qzGIFResult {
    qzGIF_OK,
    qzGIF_BAD_FORMAT,
    qzGIF_NO_MEMORY,
    qzGIF_TRUNCATED ///< The frames that were read can be used.
};

/// What becomes of a frame before the next one is drawn.
enum qzGIFDisposal {
    qzGIF_DISPOSAL_UNSPECIFIED = -1,
    qzGIF_DISPOSAL_LEAVE,
    qzGIF_DISPOSAL_TO_BACKGROUND,
    qzGIF_DISPOSAL_TO_PREVIOUS
};

/// Decodes a GIF file into frames of palette indices, one of which is current.
class QZ_API qzGIFDecoder {
public:
    /// Borrows the stream. Without `animation` only the first frame is read.
    explicit qzGIFDecoder(qzInputStream* stream, bool animation = false);
    qzGIFDecoder(const qzGIFDecoder&) = delete;
    qzGIFDecoder& operator=(const qzGIFDecoder&) = delete;
    ~qzGIFDecoder();

    /// Leaves the stream where it was.
    bool CanRead();
    /// A qzGIFResult. Files older than version 89a yield one frame.
    int ReadGIF();
    /// Frees the frames.
    void Destroy();

    /// The image gets the size of the current frame, not that of the logical screen.
    bool ConvertToImage(qzImage* image) const;

    /// One palette index for each pixel of the current frame; null when there is none.
    unsigned char* GetData() const;
    /// Red, green and blue of 256 entries.
    unsigned char* GetPalette() const;
    unsigned GetWidth() const;
    unsigned GetHeight() const;
    unsigned GetLeft() const;
    unsigned GetTop() const;
    /// A palette index, or -1.
    int GetTransparentColour() const;
    /// A qzGIFDisposal.
    int GetDisposalMethod() const;
    /// In milliseconds; -1 when the file gives none.
    long GetDelay() const;

    /// Counts from 1.
    int GetFrameIndex() const { return m_frameNumber; }
    int GetNumberOfFrames() const { return static_cast<int>(m_frames.size()); }
    bool IsAnimation() const { return GetNumberOfFrames() > 1; }
    unsigned GetLogicalScreenWidth() const { return m_screenWidth; }
    unsigned GetLogicalScreenHeight() const { return m_screenHeight; }
    /// An index into the global colour table, or -1 when there is no such table.
    int GetBackgroundColour() const { return m_background; }

    /// All of these are false unless there is more than one frame.
    bool GoFirstFrame();
    bool GoLastFrame();
    bool GoNextFrame(bool cyclic = false);
    bool GoPrevFrame(bool cyclic = false);
    /// `which` counts from 0, but the first frame is reached by GoFirstFrame() only.
    bool GoFrame(int which);

private:
    friend class qzGIFHandler;
    class Parser;

    /// Checks every frame, but keeps only the one at position `which`, if there is one. A frame
    /// refused with qzGIF_NO_MEMORY leaves its size in `refusedWidth` and `refusedHeight`.
    int ReadOneFrame(int which, unsigned& refusedWidth, unsigned& refusedHeight);
    bool GoToNumber(int number);
    const GIFImage& GetFrame() const;

    qzInputStream* m_stream;
    bool m_animation;
    unsigned m_screenWidth = 0;
    unsigned m_screenHeight = 0;
    int m_background = -1;
    int m_frameNumber = 0;
    std::vector<std::unique_ptr<GIFImage>> m_frames;
};
