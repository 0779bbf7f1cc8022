#include <qz/streams/data_stream.h>
#include <qz/streams/memory_stream.h>
#include <qz/streams/text_file.h>
#include <qz/streams/text_stream.h>
#include <qz/streams/zip_fs.h>
#include <qz/streams/zip_stream.h>
#include <qz/streams/zlib_stream.h>
#include <qz/system/environment.h>

#include "support/files.h"
#include "support/fuzz.h"
#include "support/streams.h"
#include "support/zip_writer.h"

using namespace qz::test;
using namespace std::string_literals;
using qz::fuzz::Seeds;

namespace {

Seeds ZlibSeeds() {
    return {ZipWriter::Deflate(""), ZipWriter::Deflate(RandomBytes(200)),
            ZipWriter::Deflate(RandomBytes(5000, 3))};
}

Seeds ZipSeeds() {
    return {ZipWriter().Add("a", RandomBytes(5000, 3)).Add("dir\\b", "stored", false).Bytes(),
            ZipWriter().Add("dir/", "").Add("dir/sub/c", "x").Add("a", "", false).Bytes()};
}

Seeds DataSeeds() {
    return {"\2\0\0\0ab\x3F\xFF\x80\0\0\0\0\0\0\0\1\2\3\4\5\6\7\x08"s, "\xFF\xFF\xFF\x7F"
                                                                       "abc"};
}

Seeds TextSeeds() {
    return {"word -42 1.5e+3\r\n,5 1E-400\rline\n\n4294967296 2e-"};
}

Seeds LocationSeeds() {
    return {"file:/C%3A/c%23/book.zip#zip:html/../a.htm#top", "ftp://me:pw@host:21/a/./../b",
            "file:///c:/a.htm", "./abc/../../d"};
}

Seeds FileNameSeeds() {
    return {"C:\\a\\.\\..\\b.txt",      "\\\\server\\share\\x",
            "~user/${HOME}/$(A/%B%/.c", ":a::b:",
            "DISK:[dir.sub]file.txt",   "*a?\\*[b]"};
}

} // namespace

QZ_FUZZ_TARGET(ZlibStream, ZlibSeeds) {
    qzMemoryInputStream source(input.data(), input.size());
    qzZlibInputStream stream(source);
    stream.Peek();
    ReadRest(stream, 1 + input.size() % 2000);
}

QZ_FUZZ_TARGET(ZipArchive, ZipSeeds) {
    static const TempFolder folder;
    const qzString path = folder.Write("a.zip", input).c_str();
    for (const char* member : {"a", "dir/b"}) {
        qzZipInputStream stream(path, member);
        stream.SeekI(-3, qzSEEK_FROM_END);
        stream.Peek();
        stream.SeekI(1);
        ReadRest(stream);
    }

    qzZipFSHandler handler;
    qzFileSystem fs;
    for (qzString name = handler.FindFirst(path + "#zip:dir/*"); !name.IsEmpty();
         name = handler.FindNext())
        delete handler.OpenFile(fs, name);
}

QZ_FUZZ_TARGET(DataStream, DataSeeds) {
    qzMemoryInputStream source(input.data(), input.size());
    qzCountingOutputStream sink;
    qzDataInputStream reader(source);
    qzDataOutputStream writer(sink);
    reader.UseBigEndian(input.size() % 2);
    while (!source.Eof())
        writer << reader.ReadString() << reader.ReadDouble() << reader.Read64();
}

QZ_FUZZ_TARGET(TextStream, TextSeeds) {
    qzMemoryInputStream source(input.data(), input.size());
    qzCountingOutputStream sink;
    qzTextInputStream reader(source);
    qzTextOutputStream writer(sink);
    while (!source.Eof())
        writer << reader.ReadWord() << reader.Read32() << reader.ReadDouble() << reader.ReadLine();
    qzTextBuffer::Translate(input.c_str());
}

QZ_FUZZ_TARGET(Location, LocationSeeds) {
    const qzString location(input.data(), input.size());
    qzFileSystem fs;
    fs.ChangePathTo(location, true);
    fs.ChangePathTo(location);
    qzZipFSHandler().CanOpen(location);
    qzFileSystemHandler::GetAnchor(location);
    qzFileSystem::FileNameToURL(
        qzFileSystem::URLToFileName(qzFileSystemHandler::GetRightLocation(location)));
}

QZ_FUZZ_TARGET(FileName, FileNameSeeds) {
    const qzString text(input.data(), input.size());
    for (const qzPathFormat format :
         {qzPATHFMT_UNIX, qzPATHFMT_MAC, qzPATHFMT_DOS, qzPATHFMT_VMS}) {
        qzFileName name(text, format);
        name.Normalize(qzNORMALIZE_DEFAULT | qzNORMALIZE_CASE, "Q:\\a\\b", format);
        name.MakeRelativeTo(text.Left(text.Length() / 2), format);
        qzFileName(text, text, format).GetFullPath(format);
    }

    // Exactly as large as the text, so that a step beyond it is caught.
    const std::unique_ptr<char[]> buffer(copystring(text));
    qzStripExtension(qzFileNameFromPath(qzRealPath(buffer.get())));
    qzContractPath(qzExpandPath(qzExpandEnvVars(text)), "HOME");
    qzMatchWild(text, text.Mid(1), qzIsWild(text));
}
