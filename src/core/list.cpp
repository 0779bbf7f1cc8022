/*
 * Implements a doubly linked list of untyped pointers with optional integer or string keys, and on
 * top of it a list of C strings. A new node ties itself to its neighbours, while the list keeps
 * its ends and its count; removal goes through DetachNode(), which updates both. Deleting a node
 * through the list also deletes its data if m_deleteContents is set, whereas detaching leaves node
 * and data to the caller. The string list turns that setting on in each constructor and searches
 * by text.
 */
#include <qz/core/list.h>

#include <cstdlib>
#include <cstring>
#include <vector>

QZ_DYNAMIC_CLASS(qzList, qzObject)
QZ_DYNAMIC_CLASS(qzStringList, qzObject)

const qzListKey qzDefaultListKey;

qzListKey::qzListKey(const char* key) : m_type(qzKEY_STRING) {
    m_value.string = copystring(key);
}

qzListKey::qzListKey(const qzListKey& other) : m_type(other.m_type), m_value(other.m_value) {
    // Until it gets a buffer of its own, a copied string key points at the other key's, and both
    // destructors would free it.
    if (m_type == qzKEY_STRING)
        m_value.string = copystring(other.m_value.string);
}

qzListKey::~qzListKey() {
    if (m_type == qzKEY_STRING)
        delete[] m_value.string;
}

// The value carries no type and is read as this key's own, so callers must pass one of the same
// type.
bool qzListKey::operator==(qzListKeyValue value) const {
    return m_type == qzKEY_STRING ? std::strcmp(m_value.string, value.string) == 0
                                  : m_value.integer == value.integer;
}

// Links the neighbours only; m_first, m_last and m_count are left to AppendCommon() and Insert().
qzNodeBase::qzNodeBase(qzListBase* list, qzNodeBase* previous, qzNodeBase* next, void* data,
                       const qzListKey& key)
    : m_key(key), m_data(data), m_next(next), m_previous(previous), m_list(list) {
    if (previous)
        previous->m_next = this;
    if (next)
        next->m_previous = this;
}

qzNodeBase::~qzNodeBase() {
    if (m_list)
        m_list->DetachNode(this);
}

int qzNodeBase::IndexOf() const {
    if (!m_list)
        return qzNOT_FOUND;
    int index = 0;
    for (const qzNodeBase* node = m_previous; node; node = node->m_previous)
        ++index;
    return index;
}

qzListBase::~qzListBase() {
    Clear();
}

void qzListBase::Clear() {
    while (m_first)
        DeleteNode(m_first);
}

void qzListBase::DoCopy(const qzListBase& other) {
    m_deleteContents = other.m_deleteContents;
    m_keyType = other.m_keyType;
    for (const qzNodeBase* node = other.m_first; node; node = node->m_next)
        AppendCommon(CreateNode(m_last, nullptr, node->m_data, node->m_key));
}

qzNodeBase* qzListBase::Append(const qzListKey& key, void* item) {
    const bool fits = key.GetKeyType() == m_keyType || (m_keyType == qzKEY_NONE && IsEmpty());
    return fits ? AppendCommon(CreateNode(m_last, nullptr, item, key)) : nullptr;
}

qzNodeBase* qzListBase::AppendCommon(qzNodeBase* node) {
    (m_last ? m_last->m_next : m_first) = node;
    m_last = node;
    ++m_count;
    return node;
}

// A null position means the front. Keyed lists refuse, because the new node gets the default key.
qzNodeBase* qzListBase::Insert(qzNodeBase* position, void* item) {
    if (m_keyType != qzKEY_NONE || (position && position->m_list != this))
        return nullptr;
    qzNodeBase* const next = position ? position : m_first;
    qzNodeBase* const previous = next ? next->m_previous : nullptr;
    qzNodeBase* const node = CreateNode(previous, next, item, qzDefaultListKey);
    if (!previous)
        m_first = node;
    if (!next)
        m_last = node;
    ++m_count;
    return node;
}

qzNodeBase* qzListBase::Item(unsigned index) const {
    qzNodeBase* node = m_first;
    for (; node && index > 0; --index)
        node = node->m_next;
    return node;
}

qzNodeBase* qzListBase::Find(const qzListKey& key) const {
    qzNodeBase* node = m_first;
    while (node && !(node->m_key == key))
        node = node->m_next;
    return node;
}

qzNodeBase* qzListBase::FindItem(const void* item) const {
    qzNodeBase* node = m_first;
    while (node && node->m_data != item)
        node = node->m_next;
    return node;
}

int qzListBase::IndexOf(const void* item) const {
    const qzNodeBase* const node = FindItem(item);
    return node ? node->IndexOf() : qzNOT_FOUND;
}

qzNodeBase* qzListBase::DetachNode(qzNodeBase* node) {
    if (!node || node->m_list != this)
        return nullptr;
    (node->m_previous ? node->m_previous->m_next : m_first) = node->m_next;
    (node->m_next ? node->m_next->m_previous : m_last) = node->m_previous;
    --m_count;
    // Keeps ~qzNodeBase() from detaching the node a second time.
    node->m_list = nullptr;
    return node;
}

void qzListBase::DoDeleteNode(qzNodeBase* node) {
    if (m_deleteContents)
        node->DeleteData();
    delete node;
}

bool qzListBase::DeleteNode(qzNodeBase* node) {
    if (!DetachNode(node))
        return false;
    DoDeleteNode(node);
    return true;
}

// Moves the data pointers and leaves the nodes where they are, so a node held by a caller may hold
// another item afterwards. Items that compare equal may change their order.
void qzListBase::Sort(SortThunk compare, void* context) {
    if (m_count < 2)
        return;
    std::vector<void*> items;
    items.reserve(m_count);
    for (const qzNodeBase* node = m_first; node; node = node->m_next)
        items.push_back(node->m_data);

    qsort_s(items.data(), items.size(), sizeof(void*), compare, context);

    auto item = items.begin();
    for (qzNodeBase* node = m_first; node; node = node->m_next)
        node->m_data = *item++;
}

qzStringList::qzStringList() {
    DeleteContents(true);
}

// The arguments must end with a null pointer of type const char*; a plain 0 is an int and may be
// narrower. A null first gives an empty list.
qzStringList::qzStringList(const char* first, ...) : qzStringList() {
    va_list arguments;
    va_start(arguments, first);
    for (const char* text = first; text; text = va_arg(arguments, const char*))
        Add(text);
    va_end(arguments);
}

qzStringList::qzStringList(const qzStringList& other) : qzStringList() {
    DoCopy(other);
}

qzStringList& qzStringList::operator=(const qzStringList& other) {
    // Clear() would empty the source of a self-assignment before it is copied.
    if (this != &other) {
        Clear();
        DoCopy(other);
    }
    return *this;
}

void qzStringList::DoCopy(const qzStringList& other) {
    for (const char* text : other)
        Add(text);
}

qzStringList::Node* qzStringList::FindEqual(const char* text) const {
    Node* node = text ? GetFirst() : nullptr;
    while (node && std::strcmp(node->GetData(), text) != 0)
        node = node->GetNext();
    return node;
}

// The caller frees the array with delete[], and with newCopies each string as well; otherwise the
// strings still belong to the list. No null marks the end, so the length must come from
// GetCount().
char** qzStringList::ListToArray(bool newCopies) const {
    char** const array = new char*[GetCount()];
    char** slot = array;
    for (char* text : *this)
        *slot++ = newCopies ? copystring(text) : text;
    return array;
}

void qzStringList::Sort() {
    qzTypedList::Sort([](char* const* a, char* const* b) { return std::strcmp(*a, *b); });
}
