/*
 * Holds RGB colours and a list that maps names to them. Initialize() fills the list from a fixed
 * table, after which FindColour() goes from name to colour and FindName() back again, both taking
 * the first match. InitFromName() asks the global database, so names resolve only once that has
 * been created and filled.
 */
#include <qz/graphics/colour.h>

#include <qz/win32.h>

namespace {

// Names must be in capitals, because FindColour() converts the name it is given but not the keys.
struct NamedColour {
    const char* name;
    unsigned char red, green, blue;
};

// Programs rely on these values, and FindName() on the order.
constexpr NamedColour kNamedColours[] = {
    {"AQUAMARINE", 112, 219, 147},
    {"BLACK", 0, 0, 0},
    {"BLUE", 0, 0, 255},
    {"BLUE VIOLET", 159, 95, 159},
    {"BROWN", 165, 42, 42},
    {"CADET BLUE", 95, 159, 159},
    {"CORAL", 255, 127, 0},
    {"CORNFLOWER BLUE", 66, 66, 111},
    {"CYAN", 0, 255, 255},
    {"DARK GREY", 47, 47, 47},
    {"DARK GREEN", 47, 79, 47},
    {"DARK OLIVE GREEN", 79, 79, 47},
    {"DARK ORCHID", 153, 50, 204},
    {"DARK SLATE BLUE", 107, 35, 142},
    {"DARK SLATE GREY", 47, 79, 79},
    {"DARK TURQUOISE", 112, 147, 219},
    {"DIM GREY", 84, 84, 84},
    {"FIREBRICK", 142, 35, 35},
    {"FOREST GREEN", 35, 142, 35},
    {"GOLD", 204, 127, 50},
    {"GOLDENROD", 219, 219, 112},
    {"GREY", 128, 128, 128},
    {"GREEN", 0, 255, 0},
    {"GREEN YELLOW", 147, 219, 112},
    {"INDIAN RED", 79, 47, 47},
    {"KHAKI", 159, 159, 95},
    {"LIGHT BLUE", 191, 216, 216},
    {"LIGHT GREY", 192, 192, 192},
    {"LIGHT STEEL BLUE", 143, 143, 188},
    {"LIME GREEN", 50, 204, 50},
    {"LIGHT MAGENTA", 255, 0, 255},
    {"MAGENTA", 255, 0, 255},
    {"MAROON", 142, 35, 107},
    {"MEDIUM AQUAMARINE", 50, 204, 153},
    {"MEDIUM GREY", 100, 100, 100},
    {"MEDIUM BLUE", 50, 50, 204},
    {"MEDIUM FOREST GREEN", 107, 142, 35},
    {"MEDIUM GOLDENROD", 234, 234, 173},
    {"MEDIUM ORCHID", 147, 112, 219},
    {"MEDIUM SEA GREEN", 66, 111, 66},
    {"MEDIUM SLATE BLUE", 127, 0, 255},
    {"MEDIUM SPRING GREEN", 127, 255, 0},
    {"MEDIUM TURQUOISE", 112, 219, 219},
    {"MEDIUM VIOLET RED", 219, 112, 147},
    {"MIDNIGHT BLUE", 47, 47, 79},
    {"NAVY", 35, 35, 142},
    {"ORANGE", 204, 50, 50},
    {"ORANGE RED", 255, 0, 127},
    {"ORCHID", 219, 112, 219},
    {"PALE GREEN", 143, 188, 143},
    {"PINK", 188, 143, 234},
    {"PLUM", 234, 173, 234},
    {"PURPLE", 176, 0, 255},
    {"RED", 255, 0, 0},
    {"SALMON", 111, 66, 66},
    {"SEA GREEN", 35, 142, 107},
    {"SIENNA", 142, 107, 35},
    {"SKY BLUE", 50, 153, 204},
    {"SLATE BLUE", 0, 127, 255},
    {"SPRING GREEN", 0, 255, 127},
    {"STEEL BLUE", 35, 107, 142},
    {"TAN", 219, 147, 112},
    {"THISTLE", 216, 191, 216},
    {"TURQUOISE", 173, 234, 234},
    {"VIOLET", 79, 47, 79},
    {"VIOLET RED", 204, 50, 153},
    {"WHEAT", 216, 216, 191},
    {"WHITE", 255, 255, 255},
    {"YELLOW", 255, 255, 0},
    {"YELLOW GREEN", 153, 204, 50},
    {"MEDIUM GOLDENROD", 234, 234, 173},
    {"MEDIUM FOREST GREEN", 107, 142, 35},
    {"LIGHT MAGENTA", 255, 0, 255},
    {"MEDIUM GREY", 100, 100, 100},
};

// The list stores plain object pointers, so this cast requires that nothing but qzColour objects
// is ever appended.
qzColour* ColourOf(const qzNode* node) {
    return static_cast<qzColour*>(node->GetData());
}

} // namespace

QZ_DYNAMIC_CLASS(qzColour, qzObject)
QZ_ABSTRACT_CLASS(qzColourDatabase, qzList)

qzColour qzNullColour;
// While this is null, InitFromName() finds no name and gives an invalid colour.
qzColourDatabase* qzTheColourDatabase = nullptr;

// Reads the three low bytes and ignores the top one, so a value with palette flags works too:
// 0x022A2AA5 gives 165, 42, 42.
qzColour qzColour::FromRGB(QZCOLORREF rgb) {
    return {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
}

void qzColour::Set(unsigned char red, unsigned char green, unsigned char blue) {
    // PALETTERGB makes Windows match the nearest palette entry on a palette device. The components
    // are also stored separately, so the two must change together.
    m_pixel = PALETTERGB(red, green, blue);
    m_isValid = true;
    m_red = red;
    m_green = green;
    m_blue = blue;
}

void qzColour::InitFromName(const qzString& name) {
    const qzColour* found = qzTheColourDatabase ? qzTheColourDatabase->FindColour(name) : nullptr;
    *this = FromRGB(found ? found->GetRGB() : 0);
    // Comes after the assignment, which overwrites the whole object, including this flag. An
    // unknown name thus ends up black but invalid, unlike "BLACK", which is valid.
    m_isValid = found != nullptr;
}

qzColourDatabase::qzColourDatabase(qzKeyType keyType) : qzList(keyType) {}

qzColourDatabase::~qzColourDatabase() {
    // Clear() deletes the colours only if this is set first; they were allocated in Initialize()
    // and belong to the list.
    DeleteContents(true);
    Clear();
}

void qzColourDatabase::Initialize() {
    // Four names appear a second time at the end of the table with the same values, so the first
    // match gives the same colour as the later one.
    for (const NamedColour& row : kNamedColours)
        Append(row.name, new qzColour(row.red, row.green, row.blue));
}

// Ignores case and accepts both spellings of grey: "Dark Gray" is tried as "DARK GRAY" and as
// "DARK GREY". The first form still finds an added entry that is spelled with an A. The result
// belongs to the database; null means no such name.
qzColour* qzColourDatabase::FindColour(const qzString& name) const {
    const qzString upper = name.Upper();
    qzString british = upper;
    british.Replace("GRAY", "GREY");
    for (const qzNode* node = GetFirst(); node; node = node->GetNext()) {
        // A name with a NUL inside it names no colour, so compare whole strings.
        const char* key = node->GetKeyString();
        if (key && (upper.View() == key || british.View() == key))
            return ColourOf(node);
    }
    return nullptr;
}

// Several names share a value, and the earliest wins: 255, 0, 255 gives "LIGHT MAGENTA", not
// "MAGENTA". A colour that is not listed gives an empty string.
qzString qzColourDatabase::FindName(const qzColour& colour) const {
    for (const qzNode* node = GetFirst(); node; node = node->GetNext())
        if (ColourOf(node)->GetRGB() == colour.GetRGB())
            return node->GetKeyString();
    return {};
}
