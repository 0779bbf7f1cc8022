// A sitemap is HTML: nested UL lists of OBJECT tags, whose PARAM tags give name, page and id.
#include <qz/help/help_data.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/html/filter.h>
#include <qz/html/parser.h>
#include <qz/streams/file_system.h>

#include "help/help_support.h"

namespace {

using Entries = std::vector<qzHtmlContentsItem>;

class HP_TagHandler : public qzHtmlTagHandler {
public:
    explicit HP_TagHandler(qzHtmlBookRecord* book) { m_entry.book = book; }

    void SetTarget(Entries& entries) { m_entries = &entries; }

    qzString GetSupportedTags() override { return "UL,OBJECT,PARAM"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        if (tag.GetName() == "PARAM") {
            HandleParameter(tag);
            return false;
        }
        if (tag.GetName() == "UL")
            HandleList(tag);
        else
            HandleObject(tag);
        return true;
    }

private:
    void HandleList(const qzHtmlTag& tag) {
        ++m_entry.level;
        ParseBody(tag);
        --m_entry.level;
    }

    void HandleObject(const qzHtmlTag& tag) {
        m_entry.name.Clear();
        m_entry.page.Clear();
        ParseBody(tag);
        if (tag.GetParam("TYPE") == "text/sitemap")
            m_entries->push_back(m_entry);
    }

    void HandleParameter(const qzHtmlTag& tag) {
        const qzString name = tag.GetParam("NAME");
        if (name == "Name" && m_entry.name.IsEmpty())
            m_entry.name = tag.GetParam("VALUE");
        else if (name == "Local")
            m_entry.page = tag.GetParam("VALUE");
        else if (name == "ID")
            tag.GetParamAsInt("VALUE", &m_entry.id);
    }

    qzHtmlContentsItem m_entry;
    Entries* m_entries = nullptr;
};

class HP_Parser : public qzHtmlParser {
public:
    explicit HP_Parser(qzHtmlBookRecord* book) : m_handler(new HP_TagHandler(book)) {
        AddTagHandler(m_handler);
    }

    /// False if the file cannot be opened.
    bool Read(qzFileSystem& fileSystem, const qzString& name, Entries& entries, bool ownCharset) {
        const std::unique_ptr<qzFSFile> file(name.IsEmpty() ? nullptr : fileSystem.OpenFile(name));
        if (!file)
            return false;
        m_handler->SetTarget(entries);
        const qzString text = qzHtmlFilterHTML().ReadFile(*file);
        Parse(ownCharset ? qz::InSystemCodePage(text) : text);
        return true;
    }

    qzObject* GetProduct() override { return nullptr; }

private:
    void AddText(const char*) override {}

    HP_TagHandler* m_handler;
};

} // namespace

bool qzHtmlHelpData::LoadMSProject(qzHtmlBookRecord* book, qzFileSystem& fileSystem,
                                   const qzString& indexFile, const qzString& contentsFile) {
    LoadSitemaps(book, fileSystem, indexFile, contentsFile, true);
    return true;
}

bool qzHtmlHelpData::LoadSitemaps(qzHtmlBookRecord* book, qzFileSystem& fileSystem,
                                  const qzString& indexFile, const qzString& contentsFile,
                                  bool ownCharsets) {
    HP_Parser parser(book);
    bool complete = true;
    if (!parser.Read(fileSystem, contentsFile, m_contents, ownCharsets)) {
        qzLogError(qzTranslate("Cannot open contents file: %s"), contentsFile.c_str());
        complete = contentsFile.IsEmpty();
    }
    if (!indexFile.IsEmpty() && !parser.Read(fileSystem, indexFile, m_index, ownCharsets)) {
        qzLogError(qzTranslate("Cannot open index file: %s"), indexFile.c_str());
        complete = false;
    }
    return complete;
}
