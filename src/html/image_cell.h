#pragma once

#include <qz/graphics/bitmap.h>

#include "html/drawing_state.h"
#include "windowing/window_watch.h"

class qzFSFile;
class qzImage;
class qzInputStream;
class qzScrolledWindow;

/// A picture in the flow of the text.
class qzHtmlImageCell : public qz::PassiveHtmlCell {
public:
    /// As a width or height: that of the picture itself.
    static constexpr int kOwnSize = -1;

    /// Without a file it shows a placeholder; without a window a GIF does not move.
    qzHtmlImageCell(qzScrolledWindow* window, const qzFSFile* file, int width, int height,
                    double scale, int verticalAlign, const qzString& mapName);
    ~qzHtmlImageCell() override;

    qzHtmlLinkInfo* GetLink(int x, int y) const override;
    void Draw(qzDC& dc, int x, int y, int viewTop, int viewBottom) override;

private:
    class qzGIFTimer;

    void Load(const qzFSFile& file);
    bool LoadAnimatedGIF(qzInputStream& stream);
    void UsePlaceholder();
    void AssignImage(const qzImage& image);
    void ShowNextFrame(qzGIFTimer* timer);
    const qzHtmlCell* FindMap() const;

    qzBitmap m_bitmap;
    /// In pixels of the page, before the scale.
    qzSize m_bitmapSize;
    bool m_showFrame = false;
    qz::WindowWatch m_window;
    std::unique_ptr<qzGIFTimer> m_animation;
    double m_scale;
    mutable const qzHtmlCell* m_map = nullptr;
    mutable qzString m_mapName;
};
