// Zip archives made in memory, for fixtures that are too many or too odd for a real archiver.
#pragma once

#include <string>

#include <zlib.h>

namespace qz::test {

class ZipWriter {
public:
    ZipWriter& Add(const std::string& name, const std::string& bytes, bool compress = true) {
        const std::string data = compress ? RawDeflate(bytes) : bytes;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
        const std::string header = Field(kVersion, 2) + Field(0, 2) +
                                   Field(compress ? Z_DEFLATED : 0, 2) + Field(0, 4) +
                                   Field(crc, 4) + Field(data.size(), 4) + Field(bytes.size(), 4) +
                                   Field(name.size(), 2) + Field(0, 2);
        m_directory += "PK\1\2" + Field(kVersion, 2) + header + std::string(10, '\0') +
                       Field(m_members.size(), 4) + name;
        m_members += "PK\3\4" + header + name + data;
        ++m_count;
        return *this;
    }

    std::string Bytes() const {
        return m_members + m_directory + "PK\5\6" + Field(0, 4) + Field(m_count, 2) +
               Field(m_count, 2) + Field(m_directory.size(), 4) + Field(m_members.size(), 4) +
               Field(0, 2);
    }

    /// The bytes in the zlib format.
    static std::string Deflate(const std::string& bytes) {
        uLongf size = compressBound(bytes.size());
        std::string result(size, '\0');
        compress(reinterpret_cast<Bytef*>(result.data()), &size,
                 reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
        result.resize(size);
        return result;
    }

private:
    static constexpr unsigned kVersion = 20;

    /// Without the two bytes of zlib's header and the four of its checksum.
    static std::string RawDeflate(const std::string& bytes) {
        const std::string wrapped = Deflate(bytes);
        return wrapped.substr(2, wrapped.size() - 6);
    }

    static std::string Field(size_t value, int width) {
        std::string bytes;
        for (; width > 0; --width, value >>= 8)
            bytes += static_cast<char>(value);
        return bytes;
    }

    std::string m_members;
    std::string m_directory;
    size_t m_count = 0;
};

} // namespace qz::test
