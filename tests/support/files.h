// Files for tests, handled without the library's own file classes.
#pragma once

#include <string>
#include <string_view>

namespace qz::test {

/// The whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

/// Creates or replaces a file, and the folders above it.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

bool PathExists(const std::string& path);

/// The full path of a file in the folder of the running program: a helper program or a plug-in.
std::string BesideProgram(const std::string& name);

/// The full path of a file of the project, given from its root.
std::string ProjectFile(const std::string& path);

/// The full path of a file in the third-party sources, such as "libpng1.6/pngtest.png".
std::string ThirdPartyFile(const std::string& path);

/// The text in UTF-16 of that byte order, behind its mark, as editors save "Unicode" files.
std::string InUtf16(std::u16string_view text, bool bigEndian);

/// A new, empty folder that is removed with all it holds.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    /// Without a separator at the end.
    const std::string& Path() const { return m_path; }
    std::string Path(const std::string& name) const { return m_path + '\\' + name; }

    /// Writes a file and returns its full path.
    std::string Write(const std::string& name, std::string_view bytes) const;
    std::string Read(const std::string& name) const { return ReadWholeFile(Path(name)); }

private:
    std::string m_path;
};

} // namespace qz::test
