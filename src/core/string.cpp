// The buffer of a string: sharing, growing, assigning and appending.
#include <qz/core/string.h>

#include <qz/core/conversion.h>

#include "core/checked_size.h"
#include "core/string_blocks.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The buffer of strings without text. The terminator directly follows the header, as the
// characters do in an allocated block, so Header() works on it without a special case.
struct EmptyBuffer {
    qzStringData header;
    char terminator;
};

// Not const: operator[] can hand out a reference to the terminator.
EmptyBuffer emptyBuffer = {{qzStringData::kStatic, 0, 0}, '\0'};

constexpr unsigned kGranularity = 16;
constexpr unsigned kMaxSpare = 19;
// Leaves room in the largest block for the header, the most spare that CapacityFor() adds, and the
// terminator.
constexpr unsigned kMaxLength = qz::kMaxBlockSize - sizeof(qzStringData) - kMaxSpare - 1;

// Adds 4 to 19 spare characters, so that capacities go in steps of 16: lengths 0 to 15 give 19,
// and 16 to 31 give 35.
unsigned CapacityFor(unsigned length) {
    return length + kMaxSpare - length % kGranularity;
}

/// The length that a string of `length` characters grows for when an append needs `wanted`: twice
/// as much, so that a text built by appending moves a bounded number of times per byte.
unsigned GrowthFor(unsigned length, unsigned wanted) {
    // Doubled in 64 bits, where it cannot wrap. Length 100 with 101 wanted gives 200, but length 3
    // with 50 wanted gives 50. The upper bound is never below `wanted`, as clamp requires.
    const qzUint64 grown = qzUint64{length} * 2;
    return static_cast<unsigned>(std::clamp<qzUint64>(grown, wanted, std::max(wanted, kMaxLength)));
}

size_t BlockSize(unsigned capacity) {
    return sizeof(qzStringData) + capacity + 1;
}

unsigned LengthOf(const char* text) {
    return text ? std::strlen(text) : 0;
}

qzString Concatenate(std::string_view left, std::string_view right) {
    qzString result;
    if (!left.empty() || !right.empty()) {
        // Room for both parts at once, so that the second append need not move the first.
        result.Alloc(left.size() + right.size());
        result.ConcatSelf(left.size(), left.data());
        result.ConcatSelf(right.size(), right.data());
    }
    return result;
}

} // namespace

const char* const qzEmptyString = &emptyBuffer.terminator;

// Defined here so that the DLL exports it: a program that binds it to a reference imports it.
constexpr unsigned qzString::npos;

// The caller owns the copy and frees it with delete[]. Null gives an empty text, not null.
char* copystring(const char* text) {
    const size_t size = LengthOf(text) + size_t{1};
    return static_cast<char*>(std::memcpy(new char[size], text ? text : "", size));
}

qzString::qzString(char ch, unsigned count) {
    if (count > 0 && AllocBuffer(count))
        std::memset(m_chars, ch, count);
}

qzString::qzString(const void* start, const void* end) {
    const auto* const first = static_cast<const char*>(start);
    const std::ptrdiff_t length = static_cast<const char*>(end) - first;
    // The length is checked at full width, before InitWith() narrows it to unsigned; a reversed or
    // empty range is passed over.
    if (length > 0 && static_cast<size_t>(length) <= kMaxLength)
        InitWith(first, 0, length);
}

qzString::qzString(const wchar_t* text, qzMBConv& converter, unsigned length) {
    // Converters differ in what they do without enough room, so the whole text is converted.
    const qzCharBuffer converted = converter.cWC2MB(text);
    // `length` counts bytes of the converted text, not wide characters; npos takes them all.
    InitWith(converted, 0, std::min(LengthOf(converted), length));
}

// With npos, takes the text from `position` to its terminator. Otherwise the caller must see to it
// that `length` bytes follow `position`.
void qzString::InitWith(const char* text, unsigned position, unsigned length) {
    if (!text)
        return;
    if (length == npos)
        length = LengthOf(text + position);
    if (length > 0 && AllocBuffer(length))
        std::memcpy(m_chars, text + position, length);
}

// The static buffer is neither counted nor freed. Afterwards the string points at it, and so is
// empty but still usable.
void qzString::Release() {
    qzStringData* const header = Header();
    if (header != &emptyBuffer.header && --header->refCount <= 0)
        qz::FreeStringBlock(header, BlockSize(header->capacity));
    m_chars = &emptyBuffer.terminator;
}

// Writes into the buffer itself, so it must be this string's own and have a capacity of at least
// `length`.
void qzString::SetLength(unsigned length) {
    Header()->length = length;
    m_chars[length] = '\0';
}

// Only for a string that has no buffer yet.
bool qzString::AllocBuffer(unsigned length) {
    return length <= kMaxLength && AllocBuffer(length, CapacityFor(length));
}

bool qzString::AllocBuffer(unsigned length, unsigned capacity) {
    if (capacity > kMaxLength + kMaxSpare)
        return false;
    auto* const header = static_cast<qzStringData*>(qz::AllocateStringBlock(BlockSize(capacity)));
    if (!header)
        return false;
    header->refCount = 1;
    header->capacity = capacity;
    m_chars = reinterpret_cast<char*>(header + 1);
    SetLength(length);
    return true;
}

// Only for a buffer that no other string holds, since the block may move. The length stays as it
// was, so a caller that goes below it must set it afterwards.
bool qzString::Reallocate(unsigned capacity) {
    auto* const header = static_cast<qzStringData*>(
        qz::ResizeStringBlock(Header(), BlockSize(this->capacity()), BlockSize(capacity)));
    if (!header)
        return false;
    header->capacity = capacity;
    m_chars = reinterpret_cast<char*>(header + 1);
    return true;
}

// `room` must be at least Length(), as the whole text is copied. After the swap, `copy` takes the
// old buffer with it and gives up this string's hold on it. On failure the string is unchanged.
bool qzString::MoveToPrivateBuffer(unsigned room) {
    qzString copy;
    if (!copy.AllocBuffer(room))
        return false;
    std::memcpy(copy.m_chars, m_chars, Length());
    copy.SetLength(Length());
    swap(copy);
    return true;
}

bool qzString::CopyBeforeWrite() {
    return !IsShared() || MoveToPrivateBuffer(Length());
}

// Makes the buffer private for text about to be overwritten: unlike MoveToPrivateBuffer(), it does
// not copy the old text into a new buffer.
bool qzString::AllocBeforeWrite(unsigned length) {
    if (!OwnsBuffer()) {
        qzString fresh;
        if (!fresh.AllocBuffer(length))
            return false;
        swap(fresh);
    } else if (length > capacity() && !Alloc(length)) {
        return false;
    }
    SetLength(length);
    return true;
}

// Goes by capacity alone, so a string that shares a large enough buffer goes on sharing it.
bool qzString::Alloc(unsigned length) {
    if (length < capacity())
        return true;
    if (!OwnsBuffer())
        return MoveToPrivateBuffer(length);
    return length <= kMaxLength && Reallocate(CapacityFor(length));
}

bool qzString::Grow(unsigned length) {
    if (!OwnsBuffer())
        return Alloc(length);
    return length <= kMaxLength && Reallocate(CapacityFor(GrowthFor(Length(), length)));
}

bool qzString::Shrink() {
    return !OwnsBuffer() || Reallocate(Length());
}

char* qzString::GetWriteBuf(unsigned length) {
    if (!AllocBeforeWrite(length))
        return nullptr;
    // Marks the buffer as handed out until UngetWriteBuf() sets the length and puts the count back
    // to 1.
    Header()->refCount = qzStringData::kHandedOut;
    return m_chars;
}

void qzString::UngetWriteBuf() {
    // The search stops at the capacity, in case the writer left no terminator.
    UngetWriteBuf(strnlen(m_chars, capacity()));
}

void qzString::UngetWriteBuf(unsigned length) {
    // Going on would write a length and a count of 1 into a buffer that other strings may hold.
    if (Header()->refCount != qzStringData::kHandedOut) // GetWriteBuf() failed
        return;
    SetLength(std::min(length, capacity()));
    Header()->refCount = 1;
}

bool qzString::AssignCopy(unsigned length, const char* bytes) {
    if (length == 0) {
        Release();
        return true;
    }
    if (OwnsBuffer() && length <= capacity()) {
        // `bytes` may be a part of this same text, so the two may overlap.
        std::memmove(m_chars, bytes, length);
        SetLength(length);
        return true;
    }
    qzString fresh;
    if (!fresh.AllocBuffer(length))
        return false;
    // Copied before the swap, since `bytes` may lie in the old buffer, which goes with `fresh`.
    std::memcpy(fresh.m_chars, bytes, length);
    swap(fresh);
    return true;
}

// Like AssignCopy(), but the capacity ends up equal to the length, with no spare.
bool qzString::AssignExactly(unsigned length, const char* bytes) {
    if (length == 0) {
        Release();
        return true;
    }
    if (OwnsBuffer()) {
        if (length != capacity() && !Reallocate(length))
            return false;
    } else {
        qzString fresh;
        if (!fresh.AllocBuffer(length, length))
            return false;
        swap(fresh);
    }
    std::memmove(m_chars, bytes, length);
    SetLength(length);
    return true;
}

bool qzString::AllocCopy(qzString& target, int length, int position) const {
    return target.AssignCopy(length, m_chars + position);
}

bool qzString::ConcatSelf(int length, const char* bytes) {
    if (length <= 0)
        return true;
    const unsigned oldLength = Length();
    const unsigned newLength = oldLength + length;
    if (IsShared() || newLength > capacity()) {
        // Text appended to itself moves with the buffer, so its offset is kept and the pointer
        // made anew: "ab" given its own start and length 2 becomes "abab". The function objects
        // order even unrelated pointers, which the built-in operators do not promise.
        const bool ownBytes = std::less_equal<>()(begin(), bytes) && std::less<>()(bytes, end());
        const std::ptrdiff_t offset = ownBytes ? bytes - begin() : 0;
        if (!(IsShared() ? MoveToPrivateBuffer(newLength) : Grow(newLength)))
            return false;
        if (ownBytes)
            bytes = m_chars + offset;
    }
    std::memmove(m_chars + oldLength, bytes, length);
    SetLength(newLength);
    return true;
}

qzString& qzString::operator=(const qzString& other) & {
    // Strings that already share a buffer, or are the same string, are left alone: releasing first
    // could free the text to be shared.
    if (m_chars != other.m_chars) {
        Release();
        if (other.GetStringData()->refCount != qzStringData::kStatic)
            Share(other);
    }
    return *this;
}

qzString& qzString::operator=(char ch) & {
    AssignCopy(1, &ch);
    return *this;
}

qzString& qzString::operator=(const char* text) & {
    AssignCopy(LengthOf(text), text);
    return *this;
}

qzString& qzString::operator=(const unsigned char* text) & {
    return *this = reinterpret_cast<const char*>(text);
}

qzString& qzString::operator=(const wchar_t* text) & {
    return *this = qzString(text);
}

qzString& qzString::Append(const char* text, unsigned length) {
    if (text)
        ConcatSelf(length == npos ? LengthOf(text) : length, text);
    return *this;
}

qzString operator+(const qzString& left, const qzString& right) {
    return right.IsEmpty() ? left : Concatenate(left.View(), right.View());
}

qzString operator+(const qzString& left, const char* right) {
    // The length is given explicitly because a string_view cannot be made from a null pointer
    // alone; null counts as empty here.
    return Concatenate(left.View(), {right, LengthOf(right)});
}

qzString operator+(const qzString& left, char right) {
    return Concatenate(left.View(), {&right, 1});
}

qzString operator+(const char* left, const qzString& right) {
    return Concatenate({left, LengthOf(left)}, right.View());
}

qzString operator+(char left, const qzString& right) {
    return Concatenate({&left, 1}, right.View());
}
