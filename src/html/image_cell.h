#pragma once

#include <qz/graphics/bitmap.h>

#include "html/drawing_state.h"
#include "windowing/window_watch.h"

#include <map>
#include <optional>
#include <tuple>

class qzFSFile;
class qzImage;
class qzInputStream;
class qzScrolledWindow;

namespace qz {

/// What an image cell shows: the bitmap at the size of the page, or the placeholder in its frame.
struct HtmlPicture {
    qzBitmap bitmap;
    qzSize size;
    bool framed = false;
};

/// The pictures of one parse by the location they were read from and the size asked for, so that a
/// page that shows one picture many times, as an index of thumbnails does, reads it once.
class HtmlPictureCache {
public:
    struct Key {
        qzString location;
        int width;
        int height;

        bool operator<(const Key& other) const {
            return std::tie(location, width, height) <
                   std::tie(other.location, other.width, other.height);
        }
    };

    const HtmlPicture* Find(const Key& key) const {
        const auto found = m_pictures.find(key);
        return found == m_pictures.end() ? nullptr : &found->second;
    }
    void Add(const Key& key, const HtmlPicture& picture) { m_pictures.emplace(key, picture); }
    void Clear() { m_pictures.clear(); }

private:
    std::map<Key, HtmlPicture> m_pictures;
};

} // namespace qz

/// A picture in the flow of the text.
class qzHtmlImageCell : public qz::PassiveHtmlCell {
public:
    /// As a width or height: that of the picture itself.
    static constexpr int kOwnSize = -1;

    /// Without a file it shows a placeholder; without a window a GIF does not move.
    qzHtmlImageCell(qzScrolledWindow* window, const qzFSFile* file, int width, int height,
                    double scale, int verticalAlign, const qzString& mapName);
    /// Another copy of a picture that a cell of the same page has read.
    qzHtmlImageCell(qzScrolledWindow* window, const qz::HtmlPicture& picture, double scale,
                    int verticalAlign, const qzString& mapName);
    ~qzHtmlImageCell() override;

    /// What the cell shows, for its copies; none while it runs an animation of its own.
    std::optional<qz::HtmlPicture> GetPicture() const;

    qzHtmlLinkInfo* GetLink(int x, int y) const override;
    void Draw(qzDC& dc, int x, int y, int viewTop, int viewBottom) override;

private:
    class qzGIFTimer;

    void SetSizes(int verticalAlign);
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
