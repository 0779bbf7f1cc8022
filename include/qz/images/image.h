/// \file
/// The portable picture and the base of the handlers that read and write its file formats.
#pragma once

#include <qz/core/object.h>
#include <qz/core/string.h>
#include <qz/images/bitmap_type.h>

class qzBitmap;
class qzImage;
class qzImageHistogram;
class qzImageRefData;
class qzInputStream;
class qzList;
class qzOutputStream;
class qzPalette;
struct qzPoint;
struct qzRect;

/// The hot spot of a cursor. Scaling an image scales these too.
constexpr char qzIMAGE_OPTION_HOTSPOT_X[] = "HotSpotX";
constexpr char qzIMAGE_OPTION_HOTSPOT_Y[] = "HotSpotY";
/// What the BMP handler writes: a qzBMPFormat.
constexpr char qzIMAGE_OPTION_BMP_FORMAT[] = "qzBMP_FORMAT";
/// Set when saving by file name; the XPM handler names its array after it.
constexpr char qzIMAGE_OPTION_FILENAME[] = "FileName";
/// The JPEG quality, 0 to 100.
constexpr char qzIMAGE_OPTION_QUALITY[] = "quality";

/// Reads and writes one file format. With `verbose` a handler logs why it failed.
class QZ_API qzImageHandler : public qzObject {
    QZ_CLASS(qzImageHandler)

public:
    qzImageHandler() = default;

    /// Reads picture `index` of the data; -1 leaves the choice to the handler.
    virtual bool LoadFile(qzImage* image, qzInputStream& stream, bool verbose = true,
                          int index = -1);
    virtual bool SaveFile(qzImage* image, qzOutputStream& stream, bool verbose = true);
    virtual int GetImageCount(qzInputStream& stream);

    bool CanRead(const qzString& name);
    bool CanRead(qzInputStream& stream) { return CallDoCanRead(stream); }

    /// Probes the data and puts the stream back where it was. False when the stream cannot seek.
    bool CallDoCanRead(qzInputStream& stream);

    const qzString& GetName() const { return m_name; }
    const qzString& GetExtension() const { return m_extension; }
    /// Whether files with this extension, without the dot, are of the handler's format: its own
    /// extension or another by which such files usually go ("jpeg" beside "jpg"). Case does not
    /// count.
    bool HasExtension(const qzString& extension) const;
    const qzString& GetMimeType() const { return m_mime; }
    long GetType() const { return m_type; }

    void SetName(const qzString& name) { m_name = name; }
    /// In lower case and without the dot.
    void SetExtension(const qzString& extension) { m_extension = extension; }
    void SetMimeType(const qzString& mimeType) { m_mime = mimeType; }
    void SetType(long type) { m_type = type; }

protected:
    /// Whether the data is in this handler's format. It may leave the stream anywhere.
    virtual bool DoCanRead(qzInputStream& stream) = 0;

    /// Sets all that the registry finds a handler by. `otherExtensions`, separated by blanks, are
    /// those that files of the format have besides the main one.
    void Describe(const char* name, const char* extension, const char* mimeType, long type,
                  const char* otherExtensions = "");

private:
    qzString m_name;
    qzString m_extension;
    qzString m_otherExtensions;
    qzString m_mime;
    long m_type = qzBITMAP_TYPE_INVALID;
};

/// A rectangle of 24-bit pixels, with an optional mask colour, palette and named options.
///
/// Copies share their pixels and there is no copy on write: what changes one image in place
/// changes every copy. Copy() makes an independent one. On an invalid image the setters do
/// nothing, the getters give zero and the operations that make a new image give an invalid one.
///
/// An image, and each copy that shares its pixels, belongs to one thread at a time. Any thread may
/// load and save its own images and look handlers up, several at once: the handlers keep nothing
/// of a file. Adding, inserting and removing handlers is for the main thread, before other
/// threads load or save, or while none does.
class QZ_API qzImage : public qzObject {
    QZ_CLASS(qzImage)

public:
    qzImage() = default;
    qzImage(int width, int height);
    qzImage(int width, int height, unsigned char* data, bool staticData = false);
    explicit qzImage(const qzString& name, long type = qzBITMAP_TYPE_ANY, int index = -1);
    qzImage(const qzString& name, const qzString& mimeType, int index = -1);
    explicit qzImage(qzInputStream& stream, long type = qzBITMAP_TYPE_ANY, int index = -1);
    qzImage(qzInputStream& stream, const qzString& mimeType, int index = -1);
    explicit qzImage(const qzBitmap& bitmap);
    explicit qzImage(const qzImage* image);
    qzImage(const qzImage& image);
    qzImage& operator=(const qzImage& image);

    /// True when both share their pixels.
    bool operator==(const qzImage& other) const { return GetRefData() == other.GetRefData(); }
    bool operator!=(const qzImage& other) const { return !(*this == other); }

    /// Makes a black image. False, leaving it invalid, for a size of 0 or less or one too large.
    bool Create(int width, int height);
    /// Adopts `data`, which must come from malloc(). With `staticData` it stays the caller's and
    /// has to outlive the image.
    bool Create(int width, int height, unsigned char* data, bool staticData = false);
    void Destroy();

    bool Ok() const;
    int GetWidth() const;
    int GetHeight() const;

    /// Red, green and blue of each pixel, row by row from the top, without padding.
    unsigned char* GetData() const;
    /// Adopts `data` from malloc() in a record of its own that keeps only the mask settings.
    void SetData(unsigned char* data);
    void SetData(unsigned char* data, int width, int height);

    void SetRGB(int x, int y, unsigned char red, unsigned char green, unsigned char blue);
    unsigned char GetRed(int x, int y) const;
    unsigned char GetGreen(int x, int y) const;
    unsigned char GetBlue(int x, int y) const;

    /// Gives every pixel of the first colour the second.
    void Replace(unsigned char red1, unsigned char green1, unsigned char blue1, unsigned char red2,
                 unsigned char green2, unsigned char blue2);

    /// Copies `image` in, clipped. Its transparent pixels are left out, unless both images have
    /// the same mask colour.
    void Paste(const qzImage& image, int x, int y);

    /// Pixels, mask and options, but not the palette.
    qzImage Copy() const;
    /// Invalid unless the rectangle lies inside the image.
    qzImage GetSubImage(const qzRect& rect) const;
    /// Averages when both sides shrink by whole factors, and takes the nearest pixel otherwise.
    qzImage Scale(int width, int height) const;
    qzImage ShrinkBy(int xFactor, int yFactor) const;
    /// Turns counter-clockwise by `angle` radians. `offsetAfterRotation` receives the position of
    /// the result's top left corner in the coordinates of this image.
    qzImage Rotate(double angle, const qzPoint& centre, bool interpolating = true,
                   qzPoint* offsetAfterRotation = nullptr) const;
    qzImage Rotate90(bool clockwise = true) const;
    qzImage Mirror(bool horizontally = true) const;
    /// White where this image has the given colour, black elsewhere.
    qzImage ConvertToMono(unsigned char red, unsigned char green, unsigned char blue) const;
    qzBitmap ConvertToBitmap() const;

    /// Also turns the mask on.
    void SetMaskColour(unsigned char red, unsigned char green, unsigned char blue);
    void SetMask(bool mask = true);
    bool HasMask() const;
    unsigned char GetMaskRed() const;
    unsigned char GetMaskGreen() const;
    unsigned char GetMaskBlue() const;

    /// Makes transparent the pixels at which `mask`, of the same size, has the given colour.
    bool SetMaskFromImage(const qzImage& mask, unsigned char red, unsigned char green,
                          unsigned char blue);

    bool HasPalette() const;
    const qzPalette& GetPalette() const;
    void SetPalette(const qzPalette& palette);

    /// Option names are compared without regard to case.
    void SetOption(const qzString& name, const qzString& value);
    void SetOption(const qzString& name, int value);
    qzString GetOption(const qzString& name) const;
    int GetOptionInt(const qzString& name) const;
    bool HasOption(const qzString& name) const;

    /// Counts upwards from the start colour, red fastest. Any of the results may be null.
    bool FindFirstUnusedColour(unsigned char* red, unsigned char* green, unsigned char* blue,
                               unsigned char startRed = 1, unsigned char startGreen = 0,
                               unsigned char startBlue = 0) const;
    /// The number of distinct colours, but no more than `stopAfter` + 1.
    unsigned long CountColours(unsigned long stopAfter = static_cast<unsigned long>(-1)) const;
    /// Returns the number of distinct colours. See <qz/images/image_histogram.h>.
    unsigned long ComputeHistogram(qzImageHistogram& histogram) const;

    /// A failed load leaves the image invalid.
    virtual bool LoadFile(const qzString& name, long type = qzBITMAP_TYPE_ANY, int index = -1);
    virtual bool LoadFile(const qzString& name, const qzString& mimeType, int index = -1);
    virtual bool LoadFile(qzInputStream& stream, long type = qzBITMAP_TYPE_ANY, int index = -1);
    virtual bool LoadFile(qzInputStream& stream, const qzString& mimeType, int index = -1);

    /// The extension chooses the format. A failed save leaves an existing file as it was.
    virtual bool SaveFile(const qzString& name) const;
    virtual bool SaveFile(const qzString& name, int type) const;
    virtual bool SaveFile(const qzString& name, const qzString& mimeType) const;
    virtual bool SaveFile(qzOutputStream& stream, int type) const;
    virtual bool SaveFile(qzOutputStream& stream, const qzString& mimeType) const;

    static bool CanRead(const qzString& name);
    static bool CanRead(qzInputStream& stream);
    static int GetImageCount(const qzString& name, long type = qzBITMAP_TYPE_ANY);
    static int GetImageCount(qzInputStream& stream, long type = qzBITMAP_TYPE_ANY);

    /// The registry takes the handler over, and deletes it at once when it has one of that type.
    static void AddHandler(qzImageHandler* handler);
    static void InsertHandler(qzImageHandler* handler);
    /// Deletes the handler.
    static bool RemoveHandler(const qzString& name);
    static qzImageHandler* FindHandler(const qzString& name);
    /// The first handler of the format that files with this extension have ("JPEG" finds the
    /// handler of "jpg"). A type of -1 matches any.
    static qzImageHandler* FindHandler(const qzString& extension, long type);
    static qzImageHandler* FindHandler(long type);
    static qzImageHandler* FindHandlerMime(const qzString& mimeType);
    static qzList& GetHandlers() { return sm_handlers; }

    /// Registers BMP and XPM. The library does this at start-up.
    static void InitStandardHandlers();
    static void CleanUpHandlers();

protected:
    static qzList sm_handlers;

private:
    /// Null unless the image is valid.
    qzImageRefData* GetImageData() const;
};

extern QZ_API qzImage qzNullImage;

/// Registers the handlers of PNG, JPEG, TIFF, GIF, PNM, PCX, ICO, CUR and ANI.
QZ_API void qzInitAllImageHandlers();
