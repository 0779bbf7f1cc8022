/*
 * Holds the editor's text and makes each change to it a step that can be undone. Edit compares the
 * text it is given with the stored one and submits a Replacement to the command processor; the
 * step's Do and Undo both go through Replace, which alters the text, marks the document modified
 * and calls the views. Loading appends to the text directly, after DeleteContents has emptied both
 * the text and the list of steps.
 */
#include "text_document.h"

#include <qz/printing/command_processor.h>
#include <qz/streams/stream.h>

#include <algorithm>

// Do and Undo mirror each other: each takes out as many characters as the other has put in. They
// are right only while the text is as the previous step left it, since the position is a plain
// offset.
class TextDocument::Replacement : public qzCommand {
public:
    // The base is initialised before the members, so `after` is still whole when its emptiness
    // picks the name of the step.
    Replacement(TextDocument& document, size_t position, std::string before, std::string after)
        : qzCommand(true, after.empty() ? "deletion" : "typing"), m_document(document),
          m_position(position), m_before(std::move(before)), m_after(std::move(after)) {}

    bool Do() override {
        m_document.Replace(m_position, m_before.size(), m_after);
        return true;
    }

    bool Undo() override {
        m_document.Replace(m_position, m_after.size(), m_before);
        return true;
    }

private:
    TextDocument& m_document;
    size_t m_position;
    std::string m_before;
    std::string m_after;
};

QZ_DYNAMIC_CLASS(TextDocument, qzDocument)

void TextDocument::Edit(const std::string& text) {
    // Equal texts would otherwise leave an empty step in the undo list.
    if (text == m_text)
        return;

    // What the two texts begin and end with is no part of the step.
    const auto start = std::mismatch(m_text.cbegin(), m_text.cend(), text.begin(), text.end());
    // The search from the back stops where the common beginning ends, so that no character counts
    // twice. From "hello world" to "hello brave world" the beginning is 6 characters long and the
    // end 5, which leaves "" to be replaced by "brave " at position 6.
    const auto end = std::mismatch(m_text.crbegin(), std::make_reverse_iterator(start.first),
                                   text.rbegin(), std::make_reverse_iterator(start.second));
    GetCommandProcessor()->Submit(new Replacement(*this, start.first - m_text.cbegin(),
                                                  std::string(start.first, end.first.base()),
                                                  std::string(start.second, end.second.base())));
}

// The end of the change must be set before the views are called, because TextView::OnUpdate reads
// it to place the caret.
void TextDocument::Replace(size_t position, size_t length, const std::string& text) {
    m_text.replace(position, length, text);
    m_endOfChange = position + text.size();
    Modify(true);
    UpdateAllViews();
}

qzOutputStream& TextDocument::SaveObject(qzOutputStream& stream) {
    std::string bytes;
    for (const char c : m_text) {
        // "a\nb" is 3 characters here and 4 bytes in the file.
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return stream.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

qzInputStream& TextDocument::LoadObject(qzInputStream& stream) {
    DeleteContents();
    char buffer[4096];
    while (const unsigned count = stream.Read(buffer, sizeof buffer).LastRead()) {
        // An edit control would take a zero byte for the end of the text.
        std::replace(buffer, buffer + count, '\0', ' ');
        // Dropping each CR by itself, not CR LF as a pair, also works when a pair is split between
        // two blocks. A lone CR is dropped too.
        std::remove_copy(buffer, buffer + count, std::back_inserter(m_text), '\r');
    }
    return stream;
}

bool TextDocument::DeleteContents() {
    m_text.clear();
    m_endOfChange = 0;
    // The steps hold offsets into the text that has just gone.
    GetCommandProcessor()->ClearCommands();
    return true;
}
