/*
 * Reads, writes, names and removes files for tests with C stdio and the ANSI Windows calls. A
 * TempFolder makes its directory when constructed, hands its writes and reads to the whole-file
 * functions, and deletes the tree when destroyed. Paths in the source trees become drive Z paths.
 */
#include "files.h"

#include <qz/win32.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace qz::test {
namespace {

/// Wine shows the host's root as drive Z.
std::string FromHostPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

// Tries the path as a file first; DeleteFileA refuses a directory, which is then emptied depth
// first and removed. The attributes are reset because Windows does not delete a read-only file.
void RemoveTree(const std::string& path) {
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (::DeleteFileA(path.c_str()))
        return;
    WIN32_FIND_DATAA entry;
    const HANDLE search = ::FindFirstFileA((path + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..")
            RemoveTree(path + '\\' + name);
    } while (::FindNextFileA(search, &entry));
    ::FindClose(search);
    ::RemoveDirectoryA(path.c_str());
}

} // namespace

std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[16384];
        while (const size_t count = std::fread(block, 1, sizeof block, file))
            bytes.append(block, count);
        std::fclose(file);
    }
    return bytes;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
    // Tries each parent from the top: for "Z:\a\b.txt" that is "Z:", then "Z:\a". Failures are
    // ignored, since a folder may exist already; fopen shows whether the path is usable.
    for (size_t end = 0; (end = path.find_first_of("\\/", end + 1)) != std::string::npos;)
        ::CreateDirectoryA(path.substr(0, end).c_str(), nullptr);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write. It also flushes, so its result
    // can reveal a failed write.
    return std::fclose(file) == 0 && written;
}

bool PathExists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string BesideProgram(const std::string& name) {
    char buffer[MAX_PATH];
    const std::string program(buffer, ::GetModuleFileNameA(nullptr, buffer, sizeof buffer));
    return program.substr(0, program.rfind('\\') + 1) + name;
}

std::string InUtf16(std::u16string_view text, bool bigEndian) {
    // U+20AC gives FE FF 20 AC in big-endian order and FF FE AC 20 in little-endian.
    std::string bytes(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
    for (const char16_t ch : text) {
        const char high = static_cast<char>(ch >> 8), low = static_cast<char>(ch & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string ProjectFile(const std::string& path) {
    return FromHostPath(QZ_SOURCE_DIR "/" + path);
}

std::string ThirdPartyFile(const std::string& path) {
    return FromHostPath(QZ_DEPS_SOURCE_DIR "/" + path);
}

TempFolder::TempFolder() {
    static std::atomic<unsigned> serial{0};
    char buffer[MAX_PATH];
    const std::string parent(buffer, ::GetTempPathA(sizeof buffer, buffer));
    // A name that is taken leads to the next number; any other error ends the loop.
    do
        m_path = parent + "qz" + std::to_string(++serial);
    while (!::CreateDirectoryA(m_path.c_str(), nullptr) &&
           ::GetLastError() == ERROR_ALREADY_EXISTS);
}

TempFolder::~TempFolder() {
    RemoveTree(m_path);
}

std::string TempFolder::Write(const std::string& name, std::string_view bytes) const {
    WriteWholeFile(Path(name), bytes);
    return Path(name);
}

} // namespace qz::test
