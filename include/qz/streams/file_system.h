/// \file
/// The virtual file system, which opens documents by location.
///
/// A location is `[left location#][protocol:]right location[#anchor]`, for example `page.htm#top`,
/// `file:/C%3A/help/page.htm`, `memory:logo.png` or `book.zip#zip:html/page.htm`. Without a
/// protocol it names a local file. The protocols "file" and "memory" mind no case. A local file's
/// location is read as a file URL, whose escapes are decoded: "a%20b.htm" names 'a b.htm', and a
/// '%' of a name is "%25"; where no such file is there, a file named 'a%20b.htm' itself is opened.
/// A file opened so, or by other escapes than "%25", "%3A" and "%23", comes back under its file
/// URL, so that links relative to it are read as any others.
#pragma once

#include <qz/core/list.h>
#include <qz/core/object.h>
#include <qz/streams/file_name.h>
#include <qz/streams/stream.h>
#include <qz/system/date_time.h>

class qzFileSystem;

/// An opened document.
class QZ_API qzFSFile : public qzObject {
    QZ_CLASS(qzFSFile)
public:
    /// Takes over `stream`, which may be null.
    qzFSFile(qzInputStream* stream, const qzString& location, const qzString& mimeType,
             const qzString& anchor, const qzDateTime& modificationTime);
    qzFSFile(const qzFSFile&) = delete;
    qzFSFile& operator=(const qzFSFile&) = delete;
    ~qzFSFile() override;

    /// The stream stays with this object.
    qzInputStream* GetStream() const { return m_stream; }
    const qzString& GetLocation() const { return m_location; }

    /// In lower case; empty when it is not known.
    const qzString& GetMimeType() const { return m_mimeType; }
    const qzString& GetAnchor() const { return m_anchor; }
    const qzDateTime& GetModificationTime() const { return m_modificationTime; }

private:
    qzInputStream* m_stream;
    qzString m_location;
    qzString m_mimeType;
    qzString m_anchor;
    qzDateTime m_modificationTime;
};

/// Opens the locations of one protocol. One handler serves all file-system objects.
class QZ_API qzFileSystemHandler : public qzObject {
    QZ_CLASS(qzFileSystemHandler)
public:
    virtual bool CanOpen(const qzString& location) = 0;

    /// A new file for the caller to delete, or null.
    virtual qzFSFile* OpenFile(qzFileSystem& fileSystem, const qzString& location) = 0;

    /// `flags` is a qzFindFlags value. The base finds nothing.
    virtual qzString FindFirst(const qzString& spec, int flags = qzFIND_ALL);
    virtual qzString FindNext();

    /// The protocol of the last link; "file" when there is none.
    static qzString GetProtocol(const qzString& location);
    static qzString GetLeftLocation(const qzString& location);
    static qzString GetRightLocation(const qzString& location);

    /// The text after a final '#'; an anchor holds no dot, slash or colon.
    static qzString GetAnchor(const qzString& location);

    /// Empty when the extension is not known.
    static qzString GetMimeTypeFromExt(const qzString& location);
};

/// Serves the protocol "file". The library registers it when it starts. Its search is that of
/// qzFindFirstFile() and returns native paths.
class QZ_API qzLocalFSHandler : public qzFileSystemHandler {
public:
    bool CanOpen(const qzString& location) override;
    qzFSFile* OpenFile(qzFileSystem& fileSystem, const qzString& location) override;
    qzString FindFirst(const qzString& spec, int flags = qzFIND_ALL) override;
    qzString FindNext() override;
};

/// Keeps a current path and passes locations to the registered handlers.
///
/// The handlers are one list, shared by every object, and they keep what they have opened or
/// downloaded: add them, and open locations through them, on the main thread. Any thread may call
/// URLToFileName() and FileNameToURL(), which touch no handler.
class QZ_API qzFileSystem : public qzObject {
    QZ_CLASS(qzFileSystem)
public:
    /// Makes the location, or the directory that holds it, the base of relative locations.
    void ChangePathTo(const qzString& location, bool isDirectory = false);
    const qzString& GetPath() const { return m_path; }

    /// Tries the location under the current path and then as it stands. Returns a new file for the
    /// caller to delete, or null; nothing is logged. Under a path on a host, such as
    /// "http://host/", a relative location is resolved as a link on a web page is and tried only
    /// there, never as a local file.
    qzFSFile* OpenFile(const qzString& location);

    /// The location under which the last OpenFile() succeeded; empty when it failed.
    const qzString& GetLastOpened() const { return m_lastOpened; }

    /// The locations that match a wildcard, one at a time; empty after the last. A handler runs one
    /// search at a time, whichever object started it.
    qzString FindFirst(const qzString& spec, int flags = qzFIND_ALL);
    qzString FindNext();

    /// Takes over the handler. Handlers are asked in the order in which they were added.
    static void AddHandler(qzFileSystemHandler* handler);

    /// Deletes every handler, the local one included.
    static void CleanUpHandlers();

    /// Decodes every escape; escaped UTF-8, as other programs write it, comes in the system's code
    /// page where the character has a place there, and byte for byte otherwise.
    static qzFileName URLToFileName(const qzString& url);

    /// An absolute "file:" URL, with '%', ':' and '#' escaped.
    static qzString FileNameToURL(const qzFileName& fileName);

protected:
    static qzList m_Handlers;

private:
    qzFSFile* OpenWithAnyHandler(const qzString& location);

    qzString m_path;
    /// What the path was last changed to: links to "?query" or "#anchor" keep its document.
    qzString m_base;
    qzString m_lastOpened;
    qzFileSystemHandler* m_searchHandler = nullptr;
};
