/*
 * Installs a PostScript printer whose port is a file in a temporary folder, and runs Ghostscript
 * on the host to turn that file into text or pixels. The constructor adds the driver, then the
 * queue that names it, then makes the queue the default; the destructor removes queue and driver.
 * Printing has to be finished before ReadPages or RenderPage is called, since both read the file
 * as it stands.
 */
#include "printer.h"

#include "host.h"

#include <qz/win32.h>

#include <gtest/gtest.h>
#include <winspool.h>

#include <sstream>

namespace qz::test {
namespace {

// Without BATCH and NOPAUSE, Ghostscript would wait for input after a page or at the end.
const std::string kGhostscript = "gs -q -dSAFER -dBATCH -dNOPAUSE ";

/// The spooler's records have no const members.
char* Text(const char* text) {
    return const_cast<char*>(text);
}

bool AddDriver() {
    // The record points into this string, which therefore has to live until the call returns.
    const std::string description = ProjectFile("tests/support/printer.ppd");
    DRIVER_INFO_3A driver = {};
    driver.cVersion = 3;
    driver.pName = Text(TestPrinter::kName);
    driver.pDriverPath = driver.pConfigFile = Text("wineps.drv");
    driver.pDataFile = Text(description.c_str());
    driver.pDefaultDataType = Text("RAW");
    return ::AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                                 APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY);
}

// The output path serves as the port name, which sends the print data to that file.
bool AddQueue(const std::string& output) {
    PRINTER_INFO_2A printer = {};
    printer.pPrinterName = printer.pDriverName = Text(TestPrinter::kName);
    printer.pPortName = Text(output.c_str());
    printer.pPrintProcessor = Text("WinPrint");
    printer.pDatatype = Text("RAW");
    const HANDLE queue = ::AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    return queue && ::ClosePrinter(queue);
}

// The queue goes first, because a driver cannot be deleted while a printer uses it. Failures are
// ignored, as there is usually nothing to remove when the constructor calls this.
void RemovePrinter() {
    HANDLE queue = nullptr;
    if (::OpenPrinterA(Text(TestPrinter::kName), &queue, nullptr)) {
        ::DeletePrinter(queue);
        ::ClosePrinter(queue);
    }
    ::DeletePrinterDriverA(nullptr, nullptr, Text(TestPrinter::kName));
}

std::string JoinWords(std::string text) {
    // The fonts that Wine embeds have one glyph for both kinds of blank.
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    for (size_t at = 0; (at = text.find(kNoBreakSpace, at)) != std::string::npos;)
        text.replace(at, kNoBreakSpace.size(), " ");

    // Splitting at white space also removes line ends and indentation, so the layout of a page
    // does not matter to the tests.
    std::istringstream words(text);
    std::string joined;
    for (std::string word; words >> word;)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

} // namespace

TestPrinter::TestPrinter() {
    RemovePrinter(); // left by a test that crashed
    // The chain stops at the first step that fails, so the error code is that step's.
    EXPECT_TRUE(AddDriver() && AddQueue(GetOutputPath()) && ::SetDefaultPrinterA(kName))
        << "cannot install the printer: error " << ::GetLastError();
}

// The folder is a member and goes after this body, so the file's place outlasts the queue.
TestPrinter::~TestPrinter() {
    RemovePrinter();
}

std::vector<std::string> TestPrinter::ReadPages() const {
    const TempFolder texts;
    const HostResult result = RunOnHost(
        kGhostscript + "-sDEVICE=txtwrite -o %d.txt " + HostPath(GetOutputPath()), texts.Path());
    EXPECT_EQ(result.status, 0) << result.output << result.errors;

    std::vector<std::string> pages;
    // Ghostscript numbers the files from 1, so the count of pages read so far gives the next name,
    // and the first missing number ends the loop.
    const auto next = [&] { return texts.Path(std::to_string(pages.size() + 1) + ".txt"); };
    while (PathExists(next()))
        pages.push_back(JoinWords(ReadWholeFile(next())));
    return pages;
}

// Pages count from 1. Ghostscript runs inside the folder, hence the relative names, and each call
// replaces page.ppm.
std::string TestPrinter::RenderPage(int page, int resolution) const {
    const HostResult result =
        RunOnHost(kGhostscript + "-sDEVICE=ppmraw -o page.ppm -r" + std::to_string(resolution) +
                      " -sPageList=" + std::to_string(page) + " output.ps",
                  m_folder.Path());
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    return m_folder.Read("page.ppm");
}

} // namespace qz::test
