#include <qz/system/wave.h>

#include <qz/streams/file.h>
#include <qz/win32.h>

#include "core/byte_reader.h"
#include "system/program_module.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

/// Windows plays one sound at a time, straight from the caller's memory.
std::atomic<const qzWave*> lastPlayed{nullptr};

bool HasTag(const qzUint8* field, const char (&tag)[5]) {
    return field && std::memcmp(field, tag, 4) == 0;
}

/// Windows is not told the size of the block and trusts the lengths in it. It looks for the
/// format and then for the samples from chunk to chunk, past the end if they are not there.
bool IsWholeSound(std::string_view bytes) {
    constexpr size_t kTagSize = 4;
    constexpr size_t kChunkHeaderSize = 8;
    qz::ByteReader file(bytes.data(), bytes.size());
    file.Skip(kTagSize);
    // Programs that record as they go may write the size of the whole too large. Windows looks
    // for the chunks within that size, so what matters is that it finds them within the bytes
    // there are.
    const qzUint32 claimed = file.Read32();
    const size_t size = std::min<size_t>(claimed, file.GetRemaining());
    const qzUint8* contents = file.ReadBytes(size);
    if (!file.Ok())
        return false;

    qz::ByteReader chunks(contents, size);
    chunks.Skip(kTagSize);
    bool hasFormat = false;
    bool hasSamples = false;
    while (chunks.GetRemaining() >= kChunkHeaderSize) {
        const qzUint8* tag = chunks.ReadBytes(kTagSize);
        hasSamples = hasSamples || (hasFormat && HasTag(tag, "data"));
        hasFormat = hasFormat || HasTag(tag, "fmt ");
        const qzUint32 length = chunks.Read32();
        chunks.Skip(length);
        if (length % 2 != 0 && chunks.GetRemaining() > 0)
            chunks.Skip(1);
    }
    return chunks.Ok() && hasSamples;
}

qzString ReadSoundFile(const qzString& name) {
    qzFile file;
    qzString bytes;
    const long length = file.Open(name) ? file.Length() : 0;
    if (char* buffer = length > 0 ? bytes.GetWriteBuf(length) : nullptr)
        bytes.UngetWriteBuf(file.Read(buffer, length) == length ? length : 0);
    return bytes;
}

} // namespace

qzWave::~qzWave() {
    Free();
}

bool qzWave::Create(const qzString& name, bool isResource) {
    if (!isResource)
        return Adopt(ReadSoundFile(name));
    Free();
    m_data = qz::FindProgramResource(name, "WAVE").data();
    return IsOk();
}

bool qzWave::Create(int size, const unsigned char* data) {
    return Adopt(data && size > 0 ? qzString(data, size) : qzString());
}

bool qzWave::Adopt(qzString bytes) {
    Free();
    if (IsWholeSound(bytes.View())) {
        m_bytes = std::move(bytes);
        m_data = m_bytes.c_str();
    }
    return IsOk();
}

bool qzWave::Play(bool async, bool looped) const {
    if (!IsOk())
        return false;
    const DWORD flags = SND_MEMORY | SND_NODEFAULT | (async || looped ? SND_ASYNC : SND_SYNC) |
                        (looped ? SND_LOOP : 0);
    lastPlayed = this;
    return ::PlaySoundA(m_data, nullptr, flags);
}

bool qzWave::Free() {
    if (!IsOk())
        return false;
    if (const qzWave* self = this; lastPlayed.compare_exchange_strong(self, nullptr))
        ::PlaySoundA(nullptr, nullptr, 0);
    m_data = nullptr;
    m_bytes = qzString();
    return true;
}
