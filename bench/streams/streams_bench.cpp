/*
 * Measures the zlib, memory and zip streams. Inflating is compared with zlib called directly on
 * the same data, from memory and from a file, both sides working in pieces of 64 KiB. Small memory
 * writes and the opening of zip members are each run at two sizes, to show that the time grows in
 * step with the count. Loops that check their result abort when it is wrong, so a failure is never
 * reported as a fast time.
 */
#include <qz/streams/file_stream.h>
#include <qz/streams/memory_stream.h>
#include <qz/streams/zip_fs.h>
#include <qz/streams/zlib_stream.h>

#include "support/bench.h"
#include "support/files.h"
#include "support/streams.h"
#include "support/zip_writer.h"

#include <qz/win32.h>

#include <cstdlib>

using namespace qz::bench;
using namespace qz::test;

namespace {

constexpr unsigned kPieceSize = 64 * 1024;

/// Words from a small vocabulary, which compress about as well as prose does.
std::string Prose(size_t size) {
    const std::string letters = RandomBytes(4000, 26);
    std::mt19937 random(1);
    std::string text;
    // Each word starts at one of 500 offsets, 8 apart, and has 3 to 8 letters. The last offset is
    // 3992, so the longest word there ends exactly at the 4000 letters. A word always starts the
    // same way, which gives the compressor its repeats.
    while (text.size() < size)
        text.append(letters, random() % 500 * 8, 3 + random() % 6) += ' ';
    return text;
}

void InflateThroughStream(const std::string& compressed) {
    std::string piece(kPieceSize, '\0');
    qzMemoryInputStream source(compressed.data(), compressed.size());
    qzZlibInputStream stream(source);
    while (stream.Read(piece.data(), kPieceSize).LastRead() > 0)
        Keep(piece);
    // A read of nothing ends the loop both at the end of the data and on an error; only the end
    // sets Eof.
    if (!stream.Eof())
        std::abort();
}

void InflateDirectly(std::string& compressed) {
    std::string piece(kPieceSize, '\0');
    z_stream state = {};
    inflateInit(&state);
    state.next_in = reinterpret_cast<Bytef*>(compressed.data());
    state.avail_in = compressed.size();
    // The whole input is supplied at once and the same output piece is filled again and again. The
    // loop ends with the first status other than Z_OK, which is Z_STREAM_END for complete data.
    do {
        state.next_out = reinterpret_cast<Bytef*>(piece.data());
        state.avail_out = kPieceSize;
    } while (inflate(&state, Z_NO_FLUSH) == Z_OK);
    inflateEnd(&state);
}

void InflateFileThroughStream(const std::string& path) {
    std::string piece(kPieceSize, '\0');
    qzFileInputStream source(path.c_str());
    qzZlibInputStream stream(source);
    while (stream.Read(piece.data(), kPieceSize).LastRead() > 0)
        Keep(piece);
    if (!stream.Eof())
        std::abort();
}

/// zlib's own loop over a file read in pieces of the same size.
void InflateFileDirectly(const std::string& path) {
    std::string in(kPieceSize, '\0'), out(kPieceSize, '\0');
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    z_stream state = {};
    inflateInit(&state);
    int status = Z_OK;
    // got starts at 1 only to let the first read happen; afterwards 0 means the end of the file.
    for (DWORD got = 1; status == Z_OK && got > 0;) {
        ::ReadFile(file, in.data(), kPieceSize, &got, nullptr);
        state.next_in = reinterpret_cast<Bytef*>(in.data());
        state.avail_in = got;
        // A completely filled output piece may mean that more is waiting, so inflate is called
        // again before the next read. Room left over means that the input is used up.
        do {
            state.next_out = reinterpret_cast<Bytef*>(out.data());
            state.avail_out = kPieceSize;
            status = inflate(&state, Z_NO_FLUSH);
        } while (status == Z_OK && state.avail_out == 0);
    }
    inflateEnd(&state);
    ::CloseHandle(file);
    if (status != Z_STREAM_END)
        std::abort();
}

void WriteSmallPieces(int count) {
    qzMemoryOutputStream stream;
    for (int i = 0; i < count; ++i)
        stream.Write(&i, sizeof i);
    Keep(stream);
}

qzString MemberName(int index) {
    return qzString::Format("html/page%d.htm", index);
}

std::string WriteArchive(const TempFolder& folder, int count) {
    ZipWriter zip;
    for (int i = 0; i < count; ++i)
        zip.Add(MemberName(i).c_str(), "<p>page</p>");
    // The count is part of the name, so both archives can lie in one folder.
    return folder.Write(std::to_string(count) + ".zip", zip.Bytes());
}

void OpenEveryMember(const std::string& archive, int count) {
    qzFileSystem fs;
    for (int i = 0; i < count; ++i) {
        // The file is closed at the end of each pass, so open members do not pile up.
        const std::unique_ptr<qzFSFile> file(
            fs.OpenFile(archive.c_str() + ("#zip:" + MemberName(i))));
        if (!file)
            std::abort();
    }
}

} // namespace

QZ_BENCHMARK(Inflate) {
    std::string compressed = ZipWriter::Deflate(Prose(50 << 20));
    // Both sides hold the compressed data in memory, so the limit of 1.3 covers only what the
    // stream adds to zlib.
    Compare(
        "Inflating 50 MB: the stream against zlib", 1.3, [&] { InflateThroughStream(compressed); },
        [&] { InflateDirectly(compressed); });
}

QZ_BENCHMARK(InflateFile) {
    const TempFolder folder;
    const std::string path = folder.Write("prose.z", ZipWriter::Deflate(Prose(50 << 20)));
    Compare(
        "Inflating 50 MB from a file: the stream against zlib's 64 KiB reads", 1.05,
        [&] { InflateFileThroughStream(path); }, [&] { InflateFileDirectly(path); });
}

QZ_BENCHMARK(MemoryStream) {
    // Growing the buffer by a fixed amount each time would copy the contents over and over, and
    // four times the writes would then cost up to 16 times as much.
    Compare(
        "Small writes to memory: 4 million against 1 million", 4.5,
        [] { WriteSmallPieces(4000000); }, [] { WriteSmallPieces(1000000); });
}

QZ_BENCHMARK(ZipMembers) {
    qzFileSystem::AddHandler(new qzZipFSHandler);
    const TempFolder folder;
    const std::string large = WriteArchive(folder, 4000), small = WriteArchive(folder, 1000);
    // The members are tiny, so finding them dominates. A search through the whole directory for
    // each one would make the ratio about 16 instead of 4.
    Compare(
        "Opening every zip member: 4,000 against 1,000", 5, [&] { OpenEveryMember(large, 4000); },
        [&] { OpenEveryMember(small, 1000); });
}
