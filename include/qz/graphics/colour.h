/// \file
/// Colours, and the database that gives them by name.
#pragma once

#include <qz/core/list.h>
#include <qz/core/object.h>
#include <qz/core/string.h>

/// A plain value: red, green and blue, and whether they have been set.
class QZ_API qzColour : public qzObject {
    QZ_CLASS(qzColour)

public:
    /// An invalid colour.
    qzColour() = default;
    qzColour(unsigned char red, unsigned char green, unsigned char blue) { Set(red, green, blue); }
    /// The colour of that name in the database; invalid when there is none.
    qzColour(const qzString& name) { InitFromName(name); }
    qzColour(const char* name) { InitFromName(name); }

    /// From a Windows colour value, of which only the three components count.
    static qzColour FromRGB(QZCOLORREF rgb);

    void Set(unsigned char red, unsigned char green, unsigned char blue);
    void InitFromName(const qzString& name);

    bool Ok() const { return m_isValid; }
    unsigned char Red() const { return m_red; }
    unsigned char Green() const { return m_green; }
    unsigned char Blue() const { return m_blue; }

    /// The value to draw with: palette-relative, so that it follows the selected palette.
    QZCOLORREF GetPixel() const { return m_pixel; }
    /// The plain Windows value, as the controls' messages want it.
    QZCOLORREF GetRGB() const { return m_red | m_green << 8 | m_blue << 16; }

    bool operator==(const qzColour& other) const {
        return m_isValid == other.m_isValid && GetRGB() == other.GetRGB();
    }
    bool operator!=(const qzColour& other) const { return !(*this == other); }

private:
    QZCOLORREF m_pixel = 0;
    bool m_isValid = false;
    unsigned char m_red = 0;
    unsigned char m_blue = 0;
    unsigned char m_green = 0;
};

/// A list of colours keyed by upper-case names. It owns the colours.
class QZ_API qzColourDatabase : public qzList {
    QZ_CLASS(qzColourDatabase)

public:
    explicit qzColourDatabase(qzKeyType keyType = qzKEY_STRING);
    qzColourDatabase(const qzColourDatabase&) = delete;
    qzColourDatabase& operator=(const qzColourDatabase&) = delete;
    ~qzColourDatabase() override;

    /// Appends the built-in colours.
    void Initialize();

    /// The database's own object, or null. Case is ignored, and "GRAY" may stand for "GREY".
    qzColour* FindColour(const qzString& name) const;
    /// The first name with these components, or the empty string.
    qzString FindName(const qzColour& colour) const;
};

extern QZ_API qzColour qzNullColour;

/// Null before the application has started and after it has ended.
extern QZ_API qzColourDatabase* qzTheColourDatabase;
