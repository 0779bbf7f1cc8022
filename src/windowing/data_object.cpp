// The bases of the data objects, and the composite.
#include <qz/windowing/data_object.h>

#include "windowing/ole_data_object.h"

#include <algorithm>
#include <cstring>

namespace {

/// The same on both widths, since other programs read it.
using SizeField = qzUint32;

} // namespace

// Ties data objects to their COM interface and supplies two shapes: an object for one format, and
// a composite that passes each request to the member with the format asked for. Normally the data
// object holds a reference to its interface object; SetAutoDelete() gives that up and turns the
// ownership round. The three functions for the size field form a set: what one skips, the others
// must write and count.
qzDataObjectBase::~qzDataObjectBase() = default;

// Refuses all data by default, so a class that can receive has to override it.
bool qzDataObjectBase::SetData(const qzDataFormat&, size_t, const void*) {
    return false;
}

// A single format is compared directly, which spares building a list.
bool qzDataObjectBase::IsSupported(const qzDataFormat& format, Direction direction) const {
    if (GetFormatCount(direction) == 1)
        return format == GetPreferredFormat(direction);
    const std::vector<qzDataFormat> formats = qz::ListFormats(*this, direction);
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// A new interface object begins without a reference; this adds the one that the destructor
// releases.
qzDataObject::qzDataObject() : m_interface(qz::WithReference(new qzIDataObject(this))) {}

qzDataObject::~qzDataObject() {
    // Others may hold the interface object longer than this object lives, so it is disconnected
    // before the reference is given back. After SetAutoDelete() there is nothing left to do here.
    if (m_interface) {
        m_interface->Disconnect();
        m_interface->Release();
    }
}

IDataObject* qzDataObject::GetInterface() const {
    return m_interface;
}

// The member is cleared first: the Release() may be the last one and take this object with it, and
// the destructor must not release again. A second call does nothing.
void qzDataObject::SetAutoDelete() {
    if (qzIDataObject* owner = std::exchange(m_interface, nullptr)) {
        owner->TakeOwnership();
        owner->Release();
    }
}

// Copied bytewise, since the buffer need not be aligned for the field. For 5 bytes of data, `size`
// becomes 5 and the result points 4 bytes into the buffer.
const void* qzDataObject::GetSizeFromBuffer(const void* buffer, size_t* size, const qzDataFormat&) {
    SizeField field;
    std::memcpy(&field, buffer, sizeof field);
    *size = field;
    return static_cast<const char*>(buffer) + sizeof field;
}

void* qzDataObject::SetSizeInBuffer(void* buffer, size_t size, const qzDataFormat&) {
    const auto field = static_cast<SizeField>(size);
    std::memcpy(buffer, &field, sizeof field);
    return static_cast<char*>(buffer) + sizeof field;
}

// Must equal the distance by which the two functions above advance the pointer.
size_t qzDataObject::GetBufferOffset(const qzDataFormat&) {
    return sizeof(SizeField);
}

// The defaults without a format describe an object that has no data and takes none; derived
// classes override what they support.
size_t qzDataObjectSimple::GetDataSize() const {
    return 0;
}

bool qzDataObjectSimple::GetDataHere(void*) const {
    return false;
}

bool qzDataObjectSimple::SetData(size_t, const void*) {
    return false;
}

qzDataFormat qzDataObjectSimple::GetPreferredFormat(Direction) const {
    return m_format;
}

size_t qzDataObjectSimple::GetFormatCount(Direction) const {
    return 1;
}

// The caller provides room for GetFormatCount() entries.
void qzDataObjectSimple::GetAllFormats(qzDataFormat* formats, Direction) const {
    *formats = m_format;
}

// With one format there is nothing to choose, so these overloads drop it and call the simple ones.
size_t qzDataObjectSimple::GetDataSize(const qzDataFormat&) const {
    return GetDataSize();
}

bool qzDataObjectSimple::GetDataHere(const qzDataFormat&, void* buffer) const {
    return GetDataHere(buffer);
}

bool qzDataObjectSimple::SetData(const qzDataFormat&, size_t length, const void* buffer) {
    return SetData(length, buffer);
}

// The list deletes its members, so Add() takes ownership of what it is given.
qzDataObjectComposite::qzDataObjectComposite() {
    m_objects.DeleteContents(true);
}

void qzDataObjectComposite::Add(qzDataObjectSimple* object, bool preferred) {
    if (!object)
        return;
    // The count before appending is the index that the new object is about to get.
    if (preferred)
        m_preferred = m_objects.GetCount();
    m_objects.Append(object);
}

// The first match wins; a later member with the same format is not reached.
qzDataObjectSimple* qzDataObjectComposite::GetObject(const qzDataFormat& format) const {
    for (qzDataObjectSimple* object : m_objects)
        if (object->GetFormat() == format)
            return object;
    return nullptr;
}

qzDataFormat qzDataObjectComposite::GetPreferredFormat(Direction) const {
    // An empty list has no node to ask for a format.
    return m_objects.IsEmpty() ? qzFormatInvalid
                               : m_objects.Item(m_preferred)->GetData()->GetFormat();
}

size_t qzDataObjectComposite::GetFormatCount(Direction) const {
    return m_objects.GetCount();
}

void qzDataObjectComposite::GetAllFormats(qzDataFormat* formats, Direction) const {
    for (const qzDataObjectSimple* object : m_objects)
        *formats++ = object->GetFormat();
}

size_t qzDataObjectComposite::GetDataSize(const qzDataFormat& format) const {
    const qzDataObjectSimple* object = GetObject(format);
    return object ? object->GetDataSize() : 0;
}

bool qzDataObjectComposite::GetDataHere(const qzDataFormat& format, void* buffer) const {
    const qzDataObjectSimple* object = GetObject(format);
    return object && object->GetDataHere(buffer);
}

bool qzDataObjectComposite::SetData(const qzDataFormat& format, size_t length, const void* buffer) {
    qzDataObjectSimple* object = GetObject(format);
    return object && object->SetData(length, buffer);
}

// Left to the member, because not every kind puts a size field before its data.
const void* qzDataObjectComposite::GetSizeFromBuffer(const void* buffer, size_t* size,
                                                     const qzDataFormat& format) {
    qzDataObjectSimple* object = GetObject(format);
    return object ? object->GetSizeFromBuffer(buffer, size, format) : nullptr;
}

void* qzDataObjectComposite::SetSizeInBuffer(void* buffer, size_t size,
                                             const qzDataFormat& format) {
    qzDataObjectSimple* object = GetObject(format);
    return object ? object->SetSizeInBuffer(buffer, size, format) : nullptr;
}

size_t qzDataObjectComposite::GetBufferOffset(const qzDataFormat& format) {
    qzDataObjectSimple* object = GetObject(format);
    return object ? object->GetBufferOffset(format) : 0;
}
