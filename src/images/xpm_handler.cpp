/*
 * Connects the XPM format to the image handlers: reading is left to qzXPMDecoder, writing is done
 * by Writer. Writer first numbers the distinct colours through a histogram and chooses the
 * shortest key length that can tell them apart. It then writes C source in the order the decoder
 * expects: header, colour lines, pixel rows. A colour's index ties the parts together, because
 * both the colour lines and the rows derive their keys from it.
 */
#include <qz/images/xpm_handler.h>

#include <qz/images/image_histogram.h>
#include <qz/images/xpm_decoder.h>
#include <qz/streams/file_functions.h>

#include "images/codec_support.h"
#include "images/pixels.h"

#include <algorithm>
#include <vector>

using namespace qz;

namespace {

// Each character may occur only once, or two colours could share a key. The double quote and the
// backslash are absent because the keys are written unescaped into C strings.
constexpr std::string_view kKeyAlphabet =
    " .XoO+@#$%&*=-;:>,<1234567890qwertyuipasdfghjklzxcvbnmMNBVCZASDFGHJKLPIUYTREWQ!~^/()_`'][{}|";
static_assert(kKeyAlphabet.size() == 92);

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsForeignToIdentifiers(char c) {
    return !IsDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z');
}

// A stem of "my-icon" gives "my_icon_xpm" and "3d" gives "_3d_xpm", as an identifier cannot start
// with a digit. The suffix ensures that name[0] exists.
std::string GetArrayName(const qzImage& image) {
    if (!image.HasOption(qzIMAGE_OPTION_FILENAME))
        return "xpm_data";
    qzString stem;
    qzSplitPath(image.GetOption(qzIMAGE_OPTION_FILENAME).c_str(), nullptr, &stem, nullptr);
    std::string name = std::string(stem.c_str()) + "_xpm";
    std::replace_if(name.begin(), name.end(), IsForeignToIdentifiers, '_');
    return IsDigit(name[0]) ? '_' + name : name;
}

class Writer {
public:
    Writer(const qzImage& image, qzOutputStream& stream)
        : m_image(image), m_pixels(image), m_stream(stream),
          m_colours(image.ComputeHistogram(m_histogram)) {
        for (const Rgb pixel : m_pixels)
            m_colours[GetIndex(pixel)] = pixel;
        // One character serves up to 92 colours, two up to 8464, so 93 colours need a key length
        // of 2.
        for (size_t keys = kKeyAlphabet.size(); keys < m_colours.size(); ++m_keyLength)
            keys *= kKeyAlphabet.size();
    }

    bool Write() {
        return WriteHeader() && WriteColours() && WriteAll(m_stream, "/* pixels */\n") &&
               WriteRows() && WriteAll(m_stream, "};\n");
    }

private:
    size_t GetIndex(Rgb colour) { return m_histogram[colour.Key()].index; }

    void AppendKey(std::string& text, size_t index) const {
        // Writes the index in base 92, lowest digit first: with two characters, 94 is 2 + 1 * 92
        // and becomes "X.". Small indices are padded with blanks, since a reader splits rows by a
        // fixed length.
        for (int i = 0; i < m_keyLength; ++i, index /= kKeyAlphabet.size())
            text += kKeyAlphabet[index % kKeyAlphabet.size()];
    }

    bool WriteHeader() const {
        const qzString sizes = qzString::Format(
            "[] = {\n/* columns rows colors chars-per-pixel */\n\"%i %i %i %i\",\n", m_pixels.width,
            m_pixels.height, static_cast<int>(m_colours.size()), m_keyLength);
        return WriteAll(m_stream,
                        "/* XPM */\nstatic char *" + GetArrayName(m_image) + sizes.c_str());
    }

    qzString GetColourName(Rgb colour) const {
        // The mask colour is tested first, so that a black mask is written as None and not as
        // Black.
        if (colour == GetMaskColour(m_image))
            return "None";
        return colour == kBlack ? qzString("Black") : qzString::Format("#%06X", colour.Key());
    }

    bool WriteColours() const {
        for (size_t i = 0; i < m_colours.size(); ++i) {
            std::string line = "\"";
            AppendKey(line, i);
            if (!WriteAll(m_stream, line + " c " + GetColourName(m_colours[i]).c_str() + "\",\n"))
                return false;
        }
        return true;
    }

    bool WriteRows() {
        for (int y = 0; y < m_pixels.height; ++y) {
            std::string line = "\"";
            for (int x = 0; x < m_pixels.width; ++x)
                AppendKey(line, GetIndex(m_pixels.Row(y)[x]));
            line += y + 1 < m_pixels.height ? "\",\n" : "\"\n";
            if (!WriteAll(m_stream, line))
                return false;
        }
        return true;
    }

    const qzImage& m_image;
    const Pixels m_pixels;
    qzOutputStream& m_stream;
    // Must be declared before m_colours, whose initialiser fills this histogram and takes the
    // returned count as its size.
    qzImageHistogram m_histogram;
    std::vector<Rgb> m_colours; // in the order of their keys
    int m_keyLength = 1;
};

} // namespace

QZ_DYNAMIC_CLASS(qzXPMHandler, qzImageHandler)

qzXPMHandler::qzXPMHandler() {
    Describe("XPM file", "xpm", "image/xpm", qzBITMAP_TYPE_XPM);
}

bool qzXPMHandler::DoCanRead(qzInputStream& stream) {
    return qzXPMDecoder().CanRead(stream);
}

bool qzXPMHandler::LoadFile(qzImage* image, qzInputStream& stream, bool, int) {
    *image = qzXPMDecoder().ReadFile(stream);
    return image->Ok();
}

bool qzXPMHandler::SaveFile(qzImage* image, qzOutputStream& stream, bool verbose) {
    // Ok() is asked first because the constructor of Writer already walks the pixels.
    return (image->Ok() && Writer(*image, stream).Write()) ||
           Fail(verbose, "XPM: Couldn't save image.");
}
