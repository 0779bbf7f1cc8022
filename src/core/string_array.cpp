// A string is one pointer and nothing points back at it, so the block may move strings as bytes.
#include <qz/core/string_array.h>

#include <algorithm>
#include <memory>

namespace {

/// Copy() reserves room for more strings than this.
constexpr unsigned kReserveThreshold = 16;

int Ascending(const qzString& first, const qzString& second) {
    return first.Cmp(second);
}

int Descending(const qzString& first, const qzString& second) {
    return second.Cmp(first);
}

} // namespace

qzArrayString::qzArrayString(std::initializer_list<qzString> strings) {
    for (const qzString& text : strings)
        Add(text);
}

qzArrayString::qzArrayString(const qzArrayString& other) : qzArrayStorage() {
    Copy(other);
    m_autoSort = other.m_autoSort;
}

qzArrayString::qzArrayString(qzArrayString&& other) noexcept : m_autoSort(other.m_autoSort) {
    SwapBlock(other);
}

qzArrayString& qzArrayString::operator=(qzArrayString other) & {
    SwapBlock(other);
    m_autoSort = other.m_autoSort;
    return *this;
}

qzArrayString::~qzArrayString() {
    Empty();
}

void qzArrayString::Empty() {
    std::destroy(begin(), end());
    m_count = 0;
}

void qzArrayString::Clear() {
    Empty();
    FreeBlock();
}

void qzArrayString::Alloc(unsigned count) {
    Empty();
    AllocBlock(count, sizeof(qzString));
}

void qzArrayString::SetCount(unsigned count) {
    Alloc(count);
    Insert(qzString(), 0, count);
}

unsigned qzArrayString::Add(const qzString& text, unsigned copies) {
    const unsigned index = m_autoSort ? SortedPlace(text) : m_count;
    Insert(text, index, copies);
    return index;
}

void qzArrayString::Copy(const qzArrayString& other) {
    if (&other == this) { // the block moves as the strings are added
        Copy(qzArrayString(other));
        return;
    }
    // Reserving must not empty this array, as Alloc() would: the strings are added to it.
    if (other.m_count > kReserveThreshold)
        Grow(other.m_count);
    for (const qzString& text : other)
        Add(text);
}

void qzArrayString::Insert(const qzString& text, unsigned index, unsigned copies) {
    const qzString held = text; // `text` may be an item, which is about to move
    if (OpenGap(index, copies, sizeof(qzString)))
        std::uninitialized_fill_n(begin() + index, copies, held);
}

void qzArrayString::RemoveAt(unsigned index, unsigned count) {
    if (!HasRange(index, count))
        return;
    std::destroy_n(begin() + index, count);
    CloseGap(index, count, sizeof(qzString));
}

void qzArrayString::Remove(const char* text) {
    const int index = Index(text);
    if (index != qzNOT_FOUND)
        RemoveAt(index);
}

unsigned qzArrayString::SortedPlace(const char* text) const {
    return Bisect([&](unsigned i) { return -Item(i).Cmp(text); });
}

int qzArrayString::Index(const char* text, bool caseSensitive, bool fromEnd) const {
    // Byte order says nothing of where a text that differs in case stands.
    if (!m_autoSort || !caseSensitive)
        return Search(fromEnd, [&](unsigned i) { return Item(i).IsSameAs(text, caseSensitive); });
    unsigned index = SortedPlace(text);
    if (index >= m_count || Item(index) != text)
        return qzNOT_FOUND;
    // Equal strings stand together; the bisection may meet any of them.
    if (fromEnd) {
        while (index + 1 < m_count && Item(index + 1) == text)
            ++index;
    } else {
        while (index > 0 && Item(index - 1) == text)
            --index;
    }
    return static_cast<int>(index);
}

void qzArrayString::Sort(bool reverseOrder) {
    Sort(reverseOrder ? Descending : Ascending);
}

void qzArrayString::Sort(CompareFunction compare) {
    const SortThunk thunk = [](void* context, const void* first, const void* second) {
        return (*static_cast<CompareFunction*>(context))(*static_cast<const qzString*>(first),
                                                         *static_cast<const qzString*>(second));
    };
    if (!m_autoSort)
        SortBlock(thunk, &compare, sizeof(qzString));
}

qzString* qzArrayString::GetStringArray() const {
    if (IsEmpty())
        return nullptr;
    auto* const copies = new qzString[m_count];
    std::transform(begin(), end(), copies, [](const qzString& text) { return text.Clone(); });
    return copies;
}

bool qzArrayString::operator==(const qzArrayString& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}
