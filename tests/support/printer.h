// A printer for tests. Outside the life of one, the machine has no printer at all.
#pragma once

#include "files.h"

#include <vector>

namespace qz::test {

/// The default printer for a scope: Wine's PostScript driver, printing to a file that Ghostscript
/// reads back. Each document replaces the one before.
class TestPrinter {
public:
    static constexpr const char* kName = "Quazelkit test printer";
    static constexpr int kResolution = 300;

    TestPrinter();
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;
    ~TestPrinter();

    std::string GetOutputPath() const { return m_folder.Path("output.ps"); }

    /// The words on each page of the last document, with one blank between them.
    std::vector<std::string> ReadPages() const;

    /// A page of the last document as a binary PPM file, at so many pixels per inch.
    std::string RenderPage(int page, int resolution) const;

private:
    TempFolder m_folder;
};

} // namespace qz::test
