/// \file
/// Data objects: what the clipboard and drag and drop carry, in one format or in several.
#pragma once

#include <qz/core/list.h>
#include <qz/core/string_array.h>
#include <qz/graphics/bitmap.h>
#include <qz/windowing/data_format.h>

struct IDataObject;
struct tagBITMAPINFO;

class qzIDataObject;

class QZ_API qzDataObjectBase {
public:
    /// Whether data is read from the object or written to it.
    enum Direction { Get = 1, Set = 2 };

    qzDataObjectBase() = default;
    qzDataObjectBase(const qzDataObjectBase&) = delete;
    qzDataObjectBase& operator=(const qzDataObjectBase&) = delete;
    virtual ~qzDataObjectBase();

    virtual qzDataFormat GetPreferredFormat(Direction direction = Get) const = 0;
    virtual size_t GetFormatCount(Direction direction = Get) const = 0;
    /// `formats` has room for GetFormatCount() of them.
    virtual void GetAllFormats(qzDataFormat* formats, Direction direction = Get) const = 0;

    /// 0 if there is no data, and for the formats that travel as handles.
    virtual size_t GetDataSize(const qzDataFormat& format) const = 0;
    /// Writes GetDataSize() bytes, or a handle, to `buffer`.
    virtual bool GetDataHere(const qzDataFormat& format, void* buffer) const = 0;
    /// False refuses the data. The handle of a bitmap or enhanced metafile in `buffer` is the
    /// object's if it answers true. For those, file lists and DIBs, `length` is 0.
    virtual bool SetData(const qzDataFormat& format, size_t length, const void* buffer);

    bool IsSupported(const qzDataFormat& format, Direction direction = Get) const;
};

/// A data object that OLE can read and write. What other programs write is checked before
/// SetData() sees it: texts and file lists end, and bitmaps are complete, within their block.
class QZ_API qzDataObject : public qzDataObjectBase {
public:
    qzDataObject();
    /// Whoever still holds the OLE interface gets failures from then on.
    ~qzDataObject() override;

    /// No reference is added. Null after SetAutoDelete().
    IDataObject* GetInterface() const;
    /// Hands the object over to its OLE interface, which deletes it with the last reference: at
    /// once, if nobody else holds one.
    void SetAutoDelete();

    // The block of a registered format begins with 4 bytes that hold the size of the whole block.
    // Override all three of these for a format that is laid out otherwise.

    /// Returns where the data begins. `size` includes the GetBufferOffset() bytes before it.
    virtual const void* GetSizeFromBuffer(const void* buffer, size_t* size,
                                          const qzDataFormat& format);
    virtual void* SetSizeInBuffer(void* buffer, size_t size, const qzDataFormat& format);
    virtual size_t GetBufferOffset(const qzDataFormat& format);

private:
    qzIDataObject* m_interface;
};

/// Data in a single format. Override the operations that take no format.
class QZ_API qzDataObjectSimple : public qzDataObject {
public:
    explicit qzDataObjectSimple(const qzDataFormat& format = qzDF_INVALID) : m_format(format) {}

    const qzDataFormat& GetFormat() const { return m_format; }
    void SetFormat(const qzDataFormat& format) { m_format = format; }

    virtual size_t GetDataSize() const;
    virtual bool GetDataHere(void* buffer) const;
    virtual bool SetData(size_t length, const void* buffer);

    qzDataFormat GetPreferredFormat(Direction direction = Get) const override;
    size_t GetFormatCount(Direction direction = Get) const override;
    void GetAllFormats(qzDataFormat* formats, Direction direction = Get) const override;
    size_t GetDataSize(const qzDataFormat& format) const override;
    bool GetDataHere(const qzDataFormat& format, void* buffer) const override;
    bool SetData(const qzDataFormat& format, size_t length, const void* buffer) override;

private:
    qzDataFormat m_format;
};

class QZ_API qzTextDataObject : public qzDataObjectSimple {
public:
    explicit qzTextDataObject(const qzString& text = qzString())
        : qzDataObjectSimple(qzDF_TEXT), m_text(text) {}

    /// Counts the terminating zero.
    virtual size_t GetTextLength() const;
    virtual qzString GetText() const;
    virtual void SetText(const qzString& text);

    using qzDataObjectSimple::GetDataHere;
    using qzDataObjectSimple::GetDataSize;
    using qzDataObjectSimple::SetData;
    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    /// Takes the text up to its terminating zero, whatever `length` says.
    bool SetData(size_t length, const void* buffer) override;

private:
    qzString m_text;
};

class QZ_API qzFileDataObjectBase : public qzDataObjectSimple {
public:
    qzFileDataObjectBase() : qzDataObjectSimple(qzDF_FILENAME) {}

    const qzArrayString& GetFilenames() const { return m_filenames; }

protected:
    qzArrayString m_filenames;
};

/// File names, as the shell copies and drags them.
class QZ_API qzFileDataObject : public qzFileDataObjectBase {
public:
    virtual void AddFile(const qzString& name);

    using qzDataObjectSimple::GetDataHere;
    using qzDataObjectSimple::GetDataSize;
    using qzDataObjectSimple::SetData;
    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    /// `buffer` holds a DROPFILES structure and its names, narrow or wide.
    bool SetData(size_t length, const void* buffer) override;
};

/// Bytes in a format of the application's own.
class QZ_API qzCustomDataObject : public qzDataObjectSimple {
public:
    explicit qzCustomDataObject(const qzDataFormat& format = qzDF_INVALID)
        : qzDataObjectSimple(format) {}
    ~qzCustomDataObject() override;

    /// Adopts a block that came from Alloc().
    void TakeData(size_t size, void* data);

    /// Uses `new char[]`; null if memory is short. A class that overrides these two must call its
    /// Free() from its own destructor.
    virtual void* Alloc(size_t size);
    virtual void Free();
    virtual size_t GetSize() const { return m_size; }
    virtual void* GetData() const { return m_data; }

    using qzDataObjectSimple::GetDataHere;
    using qzDataObjectSimple::GetDataSize;
    using qzDataObjectSimple::SetData;
    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t length, const void* buffer) override;

protected:
    size_t m_size = 0;
    void* m_data = nullptr;
};

class QZ_API qzBitmapDataObjectBase : public qzDataObjectSimple {
public:
    virtual qzBitmap GetBitmap() const { return m_bitmap; }
    virtual void SetBitmap(const qzBitmap& bitmap) { m_bitmap = bitmap; }

protected:
    qzBitmapDataObjectBase(const qzDataFormat& format, const qzBitmap& bitmap)
        : qzDataObjectSimple(format), m_bitmap(bitmap) {}

private:
    qzBitmap m_bitmap;
};

/// A bitmap that travels as a packed device-independent bitmap (qzDF_DIB).
class QZ_API qzBitmapDataObject : public qzBitmapDataObjectBase {
public:
    explicit qzBitmapDataObject(const qzBitmap& bitmap = qzBitmap())
        : qzBitmapDataObjectBase(qzDF_DIB, bitmap) {}

    using qzDataObjectSimple::GetDataHere;
    using qzDataObjectSimple::GetDataSize;
    using qzDataObjectSimple::SetData;
    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t length, const void* buffer) override;
};

/// A bitmap that travels as a handle (qzDF_BITMAP).
class QZ_API qzBitmapDataObject2 : public qzBitmapDataObjectBase {
public:
    explicit qzBitmapDataObject2(const qzBitmap& bitmap = qzBitmap())
        : qzBitmapDataObjectBase(qzDF_BITMAP, bitmap) {}

    using qzDataObjectSimple::GetDataHere;
    using qzDataObjectSimple::SetData;
    /// Stores the bitmap's own handle, which stays the bitmap's. OLE is given a copy.
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t length, const void* buffer) override;
};

using qzSimpleDataObjectList = qzTypedList<qzDataObjectSimple>;

/// Several simple objects, each for its own format, in both directions.
class QZ_API qzDataObjectComposite : public qzDataObject {
public:
    qzDataObjectComposite();

    /// Takes ownership. Unless one is marked, the first object is the preferred one.
    void Add(qzDataObjectSimple* object, bool preferred = false);
    /// The first object for this format, or null.
    qzDataObjectSimple* GetObject(const qzDataFormat& format) const;

    qzDataFormat GetPreferredFormat(Direction direction = Get) const override;
    size_t GetFormatCount(Direction direction = Get) const override;
    void GetAllFormats(qzDataFormat* formats, Direction direction = Get) const override;
    size_t GetDataSize(const qzDataFormat& format) const override;
    bool GetDataHere(const qzDataFormat& format, void* buffer) const override;
    bool SetData(const qzDataFormat& format, size_t length, const void* buffer) override;
    const void* GetSizeFromBuffer(const void* buffer, size_t* size,
                                  const qzDataFormat& format) override;
    void* SetSizeInBuffer(void* buffer, size_t size, const qzDataFormat& format) override;
    size_t GetBufferOffset(const qzDataFormat& format) override;

private:
    qzSimpleDataObjectList m_objects;
    size_t m_preferred = 0;
};

/// An address, both as text and in the format in which browsers and the shell exchange links.
class QZ_API qzURLDataObject : public qzDataObjectComposite {
public:
    qzURLDataObject();

    /// What arrived last, in either format.
    qzString GetURL() const;
    void SetURL(const qzString& url);

    bool SetData(const qzDataFormat& format, size_t length, const void* buffer) override;

private:
    qzDataObjectSimple* m_lastReceiver = nullptr;
};

/// The size of the bitmap as a packed DIB, which is also written to `info` unless that is null.
/// 0 on failure.
QZ_API size_t qzConvertBitmapToDIB(tagBITMAPINFO* info, const qzBitmap& bitmap);
/// `info` must be followed by all that it announces. The result is invalid on failure.
QZ_API qzBitmap qzConvertDIBToBitmap(const tagBITMAPINFO* info);
