/*
 * Shows a picture in a page. A cell reads its file when it is made, or takes over what another
 * cell has read, and keeps one bitmap with its size in page pixels; a file that no reader can make
 * sense of gives a placeholder. Sides that the page leaves open are filled in from the first
 * image, and the cell's scaled size is computed after that. For an animated GIF the cell owns a
 * timer, which composes the frames and calls back into the cell; the bitmap is renewed only while
 * the picture is in view.
 */
#include "html/image_cell.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/images/gif_decoder.h>
#include <qz/images/image.h>
#include <qz/streams/file_system.h>
#include <qz/system/timer.h>
#include <qz/windowing/scrolled_window.h>

#include "html/image_placeholder.h"
#include "html/lengths.h"
#include "images/handler_list.h"

namespace {

/// A picture is not enlarged to more pixels than this; nothing is drawn instead.
constexpr qzInt64 kLargestEnlargement = 4096 * 2160;
constexpr int kFrameWidth = 1;
// In milliseconds: a GIF that gives a delay of 0 waits 20, so at most 50 frames are shown in a
// second.
constexpr long kShortestFrameDelay = 20;

// kOwnSize passes through as the mark of a side that was not given; other negative sides, such as
// -5, become 0.
int ClampSide(int side) {
    return side == qzHtmlImageCell::kOwnSize ? side : std::clamp(side, 0, qz::kMaxHtmlLength);
}

qzInt64 AreaOf(const qzSize& size) {
    // Widened before the product: 50000 by 50000 is 2,500,000,000, too much for a 32-bit int.
    return qzInt64{size.width} * size.height;
}

qzSize SizeOf(const qzImage& image) {
    return qzSize(image.GetWidth(), image.GetHeight());
}

/// Unlike qzImage::Paste(), this leaves out transparent pixels whatever mask the canvas has.
void PaintOver(qzImage& canvas, const qzImage& frame, const qzPoint& at) {
    const bool canvasHasMask = canvas.HasMask();
    canvas.SetMask(false);
    canvas.Paste(frame, at.x, at.y);
    canvas.SetMask(canvasHasMask);
}

} // namespace

/// Runs an animation: it holds the frames, and the picture that they have built up so far.
class qzHtmlImageCell::qzGIFTimer : public qzTimer {
public:
    qzGIFTimer(qzHtmlImageCell* cell, std::unique_ptr<qzGIFDecoder> decoder, const qzImage& first)
        : m_cell(cell), m_decoder(std::move(decoder)), m_picture(first) {}

    void Notify() override { m_cell->ShowNextFrame(this); }

    void WaitForNextFrame() {
        Start(std::max(m_decoder->GetDelay(), kShortestFrameDelay), qzTIMER_ONE_SHOT);
    }

    const qzImage& ComposeNextFrame() {
        m_decoder->GoNextFrame(true);
        qzImage frame;
        if (m_decoder->ConvertToImage(&frame)) {
            const qzPoint offset(m_decoder->GetLeft(), m_decoder->GetTop());
            // A frame that covers the whole picture replaces it, transparent pixels included; any
            // other is laid over it at its offset. A frame that cannot be converted leaves the
            // picture as it was.
            if (offset == qzPoint(0, 0) && SizeOf(frame) == SizeOf(m_picture))
                m_picture = frame;
            else
                PaintOver(m_picture, frame, offset);
        }
        return m_picture;
    }

private:
    // Not owned: the cell owns this timer and outlives it.
    qzHtmlImageCell* m_cell;
    std::unique_ptr<qzGIFDecoder> m_decoder;
    qzImage m_picture;
};

qzHtmlImageCell::qzHtmlImageCell(qzScrolledWindow* window, const qzFSFile* file, int width,
                                 int height, double scale, int verticalAlign,
                                 const qzString& mapName)
    : m_bitmapSize(ClampSide(width), ClampSide(height)), m_window(window), m_scale(scale),
      m_mapName(mapName) {
    SetCanLiveOnPagebreak(false);

    if (m_bitmapSize.width != 0 && m_bitmapSize.height != 0) {
        if (file)
            Load(*file);
        else
            UsePlaceholder();
    }
    SetSizes(verticalAlign);
}

qzHtmlImageCell::qzHtmlImageCell(qzScrolledWindow* window, const qz::HtmlPicture& picture,
                                 double scale, int verticalAlign, const qzString& mapName)
    : m_bitmap(picture.bitmap), m_bitmapSize(picture.size), m_showFrame(picture.framed),
      m_window(window), m_scale(scale), m_mapName(mapName) {
    SetCanLiveOnPagebreak(false);
    SetSizes(verticalAlign);
}

void qzHtmlImageCell::SetSizes(int verticalAlign) {
    // A side can still be kOwnSize here, when the file had no stream; it then counts as 0.
    m_width = qz::ScaleLength(std::max(m_bitmapSize.width, 0), m_scale);
    m_height = qz::ScaleLength(std::max(m_bitmapSize.height, 0), m_scale);
    // With a height of 60, top alignment puts all 60 below the baseline and centre puts 30; other
    // values leave m_descent alone.
    if (verticalAlign == qzHTML_ALIGN_TOP)
        m_descent = m_height;
    else if (verticalAlign == qzHTML_ALIGN_CENTER)
        m_descent = m_height / 2;
}

std::optional<qz::HtmlPicture> qzHtmlImageCell::GetPicture() const {
    // A copy has no timer, so it would stand still beside the moving original.
    if (m_animation)
        return std::nullopt;
    return qz::HtmlPicture{m_bitmap, m_bitmapSize, m_showFrame};
}

// Defined here because destroying m_animation needs the complete qzGIFTimer, which the header only
// declares.
qzHtmlImageCell::~qzHtmlImageCell() = default;

void qzHtmlImageCell::Load(const qzFSFile& file) {
    qzInputStream* const stream = file.GetStream();
    if (!stream)
        return;
    const qzString& location = file.GetLocation();
    if (m_window && location.Lower().EndsWith(".gif")) {
        if (LoadAnimatedGIF(*stream))
            return;
        // The decoder has moved the stream on, and the readers below need it from its start.
        stream->SeekI(0);
    }
    // Pages hold pictures of kinds, or variants of a kind, that the program has no reader for, and
    // damaged ones. The user can do nothing about either, and a message box would stop each page.
    qzImageHandler* const reader =
        qz::FindInList<qzImageHandler>(qzImage::GetHandlers(), [stream](qzImageHandler& handler) {
            return handler.CanRead(*stream);
        });
    qzImage image;
    bool loaded = false;
    if (reader) {
        const qzLogNull quiet; // some readers tell of damage even when they are not asked to
        loaded = reader->LoadFile(&image, *stream, false) && image.Ok();
    }
    if (loaded) {
        AssignImage(image);
        return;
    }
    qzLogVerbose(qzTranslate("Cannot read the picture '%s'."), location.c_str());
    UsePlaceholder();
}

bool qzHtmlImageCell::LoadAnimatedGIF(qzInputStream& stream) {
    auto decoder = std::make_unique<qzGIFDecoder>(&stream, true);
    qzImage first;
    if (decoder->ReadGIF() != qzGIF_OK || !decoder->ConvertToImage(&first))
        return false;

    AssignImage(first);
    if (decoder->IsAnimation()) {
        m_animation = std::make_unique<qzGIFTimer>(this, std::move(decoder), first);
        m_animation->WaitForNextFrame();
    }
    return true;
}

void qzHtmlImageCell::UsePlaceholder() {
    m_bitmap.CreateFromXpm(qz::kMissingImageXpm);
    // The frame appears once the page has given either side. With only a width of 100 given, the
    // width stays 100 and the height becomes the bitmap's plus 2, one pixel for each edge.
    m_showFrame = m_bitmapSize != qzSize(kOwnSize, kOwnSize);
    const int frame = m_showFrame ? 2 * kFrameWidth : 0;
    if (m_bitmapSize.width == kOwnSize)
        m_bitmapSize.width = m_bitmap.GetWidth() + frame;
    if (m_bitmapSize.height == kOwnSize)
        m_bitmapSize.height = m_bitmap.GetHeight() + frame;
}

void qzHtmlImageCell::AssignImage(const qzImage& image) {
    if (!image.Ok())
        return;
    if (m_bitmapSize.width == kOwnSize)
        m_bitmapSize.width = image.GetWidth();
    if (m_bitmapSize.height == kOwnSize)
        m_bitmapSize.height = image.GetHeight();

    // A 10 by 10 image asked for at 5000 by 5000 needs 25,000,000 pixels, over the limit of
    // 8,847,360, so m_bitmap stays as it was. Shrinking is not limited, because the image's own
    // area raises the limit.
    if (m_bitmapSize == SizeOf(image))
        m_bitmap = qzBitmap(image);
    else if (AreaOf(m_bitmapSize) <= std::max(kLargestEnlargement, AreaOf(SizeOf(image))))
        m_bitmap = qzBitmap(image.Scale(m_bitmapSize.width, m_bitmapSize.height));
}

void qzHtmlImageCell::ShowNextFrame(qzGIFTimer* timer) {
    // The cells of a parse that is still going on outlive their window.
    auto* const window = static_cast<qzScrolledWindow*>(m_window.Get());
    if (!window)
        return;

    // Frames build on each other, so those that nobody sees are composed as well.
    const qzImage& picture = timer->ComposeNextFrame();
    const qzRect area(window->CalcScrolledPosition(GetPagePosition()), qzSize(m_width, m_height));
    if (window->GetClientRect().Intersects(area)) {
        AssignImage(picture);
        window->Refresh(picture.HasMask(), &area);
    }
    timer->WaitForNextFrame();
}

void qzHtmlImageCell::Draw(qzDC& dc, int x, int y, int, int) {
    x += m_posX;
    y += m_posY;
    if (m_showFrame) {
        dc.SetBrush(*qzTRANSPARENT_BRUSH);
        dc.SetPen(*qzBLACK_PEN);
        dc.DrawRectangle(x, y, m_width, m_height);
        x += kFrameWidth;
        y += kFrameWidth;
    }
    if (!m_bitmap.Ok() || m_width == 0)
        return;

    double scaleX = 1;
    double scaleY = 1;
    dc.GetUserScale(&scaleX, &scaleY);
    // The bitmap is in page pixels, so the context scales it. The position is scaled already and
    // is divided to make up for that: with m_scale 1.5, x 30 becomes 20, which lands at 30 again.
    dc.SetUserScale(scaleX * m_scale, scaleY * m_scale);
    dc.DrawBitmap(m_bitmap, static_cast<int>(x / m_scale), static_cast<int>(y / m_scale), true);
    dc.SetUserScale(scaleX, scaleY);
}

qzHtmlLinkInfo* qzHtmlImageCell::GetLink(int x, int y) const {
    // The map may come later in the page than the picture, so it is looked for only now.
    if (!m_mapName.IsEmpty()) {
        // FindMap() compares names with m_mapName, so that is cleared only afterwards; clearing it
        // also makes this a single search, whether or not a map is found. Once there is a map, a
        // point outside its areas has no link, even if the cell has one.
        m_map = FindMap();
        m_mapName.Clear();
    }
    return m_map ? m_map->GetLink(x, y) : qzHtmlCell::GetLink(x, y);
}

const qzHtmlCell* qzHtmlImageCell::FindMap() const {
    const qzHtmlCell* root = this;
    while (root->GetParent())
        root = root->GetParent();
    return root->Find(qzHTML_COND_ISIMAGEMAP, &m_mapName);
}
