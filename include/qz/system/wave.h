/// \file
/// Playing sounds in the WAVE format.
#pragma once

#include <qz/core/object.h>
#include <qz/core/string.h>

/// One sound. Freeing or replacing it stops it, if it still plays.
class QZ_API qzWave : public qzObject {
public:
    qzWave() = default;
    explicit qzWave(const qzString& name, bool isResource = false) { Create(name, isResource); }
    qzWave(int size, const unsigned char* data) { Create(size, data); }
    qzWave(const qzWave&) = delete;
    qzWave& operator=(const qzWave&) = delete;
    ~qzWave() override;

    /// From a file, or from the program's resource of type "WAVE". A sound that is cut short, or
    /// that lacks its format or its samples, is refused.
    bool Create(const qzString& name, bool isResource = false);
    /// From a copy of the bytes.
    bool Create(int size, const unsigned char* data);
    bool IsOk() const { return m_data != nullptr; }

    /// A looped sound always plays asynchronously, until another one starts or this is freed.
    bool Play(bool async = true, bool looped = false) const;

    /// False if there was no sound.
    bool Free();

private:
    bool Adopt(qzString bytes);

    /// Points into m_bytes or at a resource.
    const char* m_data = nullptr;
    qzString m_bytes;
};
