// Pictures and their maps.
#include <qz/html/html_window.h>
#include <qz/streams/file_system.h>

#include "html/image_cell.h"
#include "html/image_map.h"
#include "html/tag_handlers.h"

#include <optional>

namespace {

using Shape = qzHtmlImageMapAreaCell::Shape;

bool BeginsWithNumber(qzString value) {
    value.Trim(false);
    const std::size_t digit = value.StartsWith("-") || value.StartsWith("+") ? 1 : 0;
    return digit < value.Length() && value[digit] >= '0' && value[digit] <= '9';
}

int ReadImageAlign(const qzHtmlTag& img) {
    const qzString align = img.GetParam("ALIGN").Upper();
    if (align == "TEXTTOP")
        return qzHTML_ALIGN_TOP;
    return align == "CENTER" || align == "ABSCENTER" ? qzHTML_ALIGN_CENTER : qzHTML_ALIGN_BOTTOM;
}

// Pages also write units after the number ("100%", "40px"), which count as that many pixels. A
// value that does not begin with a number, such as "" or "auto", leaves the picture its own size.
int ReadSide(const qzHtmlTag& img, const char* name) {
    int side = qzHtmlImageCell::kOwnSize;
    if (!img.GetParamAsInt(name, &side) && !BeginsWithNumber(img.GetParam(name)))
        side = qzHtmlImageCell::kOwnSize;
    return side;
}

qzString ReadMapName(const qzHtmlTag& img) {
    const qzString name = img.GetParam("USEMAP");
    return name.StartsWith("#") ? name.Mid(1) : name;
}

// An area that names no shape is a rectangle, as HTML has it.
std::optional<Shape> ReadShape(const qzHtmlTag& area) {
    if (!area.HasParam("SHAPE"))
        return Shape::Rectangle;
    const qzString shape = area.GetParam("SHAPE").Upper();
    if (shape == "POLY")
        return Shape::Polygon;
    if (shape == "CIRCLE")
        return Shape::Circle;
    if (shape == "RECT")
        return Shape::Rectangle;
    return std::nullopt;
}

class HTML_Handler_IMG : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "IMG,MAP,AREA"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        if (tag.GetName() == "MAP") {
            ParseMap(tag);
            return true;
        }
        if (tag.GetName() == "AREA")
            InsertArea(tag);
        else if (tag.HasParam("SRC"))
            InsertImage(tag);
        return false;
    }

private:
    void InsertImage(const qzHtmlTag& tag) {
        const std::unique_ptr<qzFSFile> file(
            m_winParser->OpenURL(qzHTML_URL_IMAGE, tag.GetParam("SRC")));
        auto* const cell = new qzHtmlImageCell(
            m_winParser->GetWindow(), file.get(), ReadSide(tag, "WIDTH"), ReadSide(tag, "HEIGHT"),
            m_winParser->GetPixelScale(), ReadImageAlign(tag), ReadMapName(tag));
        cell->SetLink(m_winParser->GetLink());
        cell->SetId(tag.GetParam("id"));
        Container().InsertCell(cell);
    }

    void ParseMap(const qzHtmlTag& tag) {
        Reopen();
        if (tag.HasParam("NAME"))
            Container().InsertCell(new qzHtmlImageMapCell(tag.GetParam("NAME")));
        ParseBody(tag);
        Reopen();
    }

    void InsertArea(const qzHtmlTag& tag) {
        const std::optional<Shape> shape = ReadShape(tag);
        if (!shape)
            return;
        auto* const cell = new qzHtmlImageMapAreaCell(*shape, tag.GetParam("COORDS"),
                                                      m_winParser->GetPixelScale());
        cell->SetLink(qzHtmlLinkInfo(tag.GetParam("HREF"), tag.GetParam("TARGET")));
        Container().InsertCell(cell);
    }
};

class HTML_ModuleImage : public qz::HtmlTagsModuleOf<HTML_Handler_IMG> {
    QZ_CLASS(HTML_ModuleImage)
};

QZ_DYNAMIC_CLASS(HTML_ModuleImage, qzHtmlTagsModule)

} // namespace
