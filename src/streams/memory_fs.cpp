#include <qz/streams/memory_fs.h>

#include <qz/core/hash.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/streams/memory_stream.h>

#include "streams/location.h"

#include <memory>
#include <string>

namespace {

using SharedBytes = std::shared_ptr<const std::string>;

/// A stored file.
class MemFSHashObj : public qzObject {
public:
    MemFSHashObj(const void* data, unsigned size)
        : m_bytes(std::make_shared<std::string>(data ? static_cast<const char*>(data) : "",
                                                data ? size : 0)) {}

    const SharedBytes& GetBytes() const { return m_bytes; }
    const qzDateTime& GetTime() const { return m_time; }

private:
    SharedBytes m_bytes;
    qzDateTime m_time = qzDateTime::Now();
};

/// Reads a stored file in place and keeps its bytes alive meanwhile.
class StoredFileStream : public qzMemoryInputStream {
public:
    explicit StoredFileStream(const SharedBytes& bytes)
        : qzMemoryInputStream(bytes->data(), static_cast<unsigned>(bytes->size())), m_bytes(bytes) {
    }

private:
    SharedBytes m_bytes;
};

/// The key of a stored file. A location has only forward slashes, so 'dir\a.htm' is kept as
/// 'dir/a.htm', which 'memory:dir\a.htm' opens.
qzString StoredName(qzString name) {
    name.Replace("\\", "/");
    return name;
}

} // namespace

qzHashTable* qzMemoryFSHandler::m_Hash = nullptr;

qzMemoryFSHandler::~qzMemoryFSHandler() {
    delete m_Hash;
    m_Hash = nullptr;
}

bool qzMemoryFSHandler::CanOpen(const qzString& location) {
    return GetProtocol(location).IsSameAs("memory", false);
}

qzFSFile* qzMemoryFSHandler::OpenFile(qzFileSystem&, const qzString& location) {
    if (!m_Hash)
        return nullptr;
    // A link on a page is escaped as a URL ("x%20y.htm" for 'x y.htm'); a file whose name holds the
    // escape itself still comes first. Decoded, an escaped '\' ("%5C") is a '/', as a written one
    // is.
    // A link from a stored page ("../img/a.png" from 'help/index.htm') reaches the file that the
    // path names once its "." and ".." steps are taken out, as it would in a folder or an archive.
    const qzString right = GetRightLocation(location);
    const qzObject* entry = nullptr;
    for (const qzString& name : {right, qz::Unescaped(right)}) {
        for (const qzString& candidate :
             {StoredName(name), qz::WithoutDotSteps(StoredName(name))}) {
            if (!entry)
                entry = m_Hash->Get(candidate);
        }
    }
    if (!entry)
        return nullptr;
    const auto& file = static_cast<const MemFSHashObj&>(*entry);
    return new qzFSFile(new StoredFileStream(file.GetBytes()), location,
                        GetMimeTypeFromExt(location), GetAnchor(location), file.GetTime());
}

bool qzMemoryFSHandler::CheckHash(const qzString& name) {
    if (!m_Hash) {
        m_Hash = new qzHashTable(qzKEY_STRING);
        m_Hash->DeleteContents(true);
    }
    if (!m_Hash->Get(StoredName(name)))
        return true;
    qzLogError(qzTranslate("Memory VFS already contains file '%s'!"), name.c_str());
    return false;
}

void qzMemoryFSHandler::AddFile(const qzString& name, const void* data, unsigned size) {
    if (CheckHash(name))
        m_Hash->Put(StoredName(name), new MemFSHashObj(data, size));
}

void qzMemoryFSHandler::AddFile(const qzString& name, const qzString& text) {
    AddFile(name, text.c_str(), text.Length());
}

void qzMemoryFSHandler::RemoveFile(const qzString& name) {
    const std::unique_ptr<qzObject> entry(m_Hash ? m_Hash->Delete(StoredName(name)) : nullptr);
    if (!entry) {
        qzLogError(qzTranslate("Trying to remove file '%s' from memory VFS, but it is not loaded!"),
                   name.c_str());
    }
}
