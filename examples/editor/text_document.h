#pragma once

#include <qz/printing/document.h>

#include <string>

/// Plain text, with LF line ends in memory and CR LF in the file.
class TextDocument : public qzDocument {
    QZ_CLASS(TextDocument)

public:
    const std::string& GetText() const { return m_text; }

    /// Takes the text as the user has left it, and makes the difference a step that can be undone.
    void Edit(const std::string& text);

    /// Where the last step that was done or undone ends.
    size_t GetEndOfChange() const { return m_endOfChange; }

    qzOutputStream& SaveObject(qzOutputStream& stream) override;
    qzInputStream& LoadObject(qzInputStream& stream) override;
    bool DeleteContents() override;

private:
    class Replacement;

    void Replace(size_t position, size_t length, const std::string& text);

    std::string m_text;
    size_t m_endOfChange = 0;
};
