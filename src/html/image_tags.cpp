// Pictures and their maps.
#include <qz/html/html_window.h>
#include <qz/streams/file_system.h>

#include "html/image_cell.h"
#include "html/image_map.h"
#include "html/tag_handlers.h"

#include <memory>
#include <optional>

// Makes a cell in every case; if the file cannot be opened, the cell is given a null file. When
// OpensAsWinParser is false, the parser's own OpenURL is called and the picture cache is left
// alone. Otherwise the address is resolved first, and the cache is asked before a file is opened.
// The caller has to put the cell into a container.
qzHtmlImageCell* qz::HtmlCellTagHandler::CreateImageCell(const qzString& source, int width,
                                                         int height, int verticalAlign,
                                                         const qzString& mapName) const {
    qzHtmlWinParser& parser = *m_winParser;
    const auto create = [&](const qzFSFile* file) {
        return new qzHtmlImageCell(parser.GetWindow(), file, width, height, parser.GetPixelScale(),
                                   verticalAlign, mapName);
    };
    if (!parser.OpensAsWinParser()) {
        const std::unique_ptr<qzFSFile> file(parser.OpenURL(qzHTML_URL_IMAGE, source));
        return create(file.get());
    }

    qzString location = source;
    if (!parser.ResolveURL(qzHTML_URL_IMAGE, &location))
        return create(nullptr);
    // The sides asked for are part of the key, so one address at 100 by 50 and at its own size
    // fills two entries.
    const HtmlPictureCache::Key key = {location, width, height};
    if (const HtmlPicture* known = parser.m_pictures->Find(key))
        return new qzHtmlImageCell(parser.GetWindow(), *known, parser.GetPixelScale(),
                                   verticalAlign, mapName);
    // The qualified call goes past any override of OpenURL, since ResolveURL has already settled
    // the address.
    const std::unique_ptr<qzFSFile> file(parser.qzHtmlParser::OpenURL(qzHTML_URL_IMAGE, location));
    qzHtmlImageCell* const cell = create(file.get());
    // A cell without a picture adds nothing, so the next tag with the same key tries the file
    // again.
    if (const std::optional<HtmlPicture> picture = cell->GetPicture())
        parser.m_pictures->Add(key, *picture);
    return cell;
}

namespace {

using Shape = qzHtmlImageMapAreaCell::Shape;

// One sign may stand before the digit: "+5" and "-3px" pass, "-" and ".5" do not. The length is
// tested first, so that a lone sign is not read past its end.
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
    // GetParamAsInt may fail and still have stored the number in front of a unit, which is kept.
    // Without such a number, whatever it stored is thrown away.
    if (!img.GetParamAsInt(name, &side) && !BeginsWithNumber(img.GetParam(name)))
        side = qzHtmlImageCell::kOwnSize;
    return side;
}

// "#nav" and "nav" both give "nav", the form in which a MAP has its NAME.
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
    // A shape that is given but not known, such as "DEFAULT", makes InsertArea drop the area.
    return std::nullopt;
}

class HTML_Handler_IMG : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "IMG,MAP,AREA"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        if (tag.GetName() == "MAP") {
            ParseMap(tag);
            // True because ParseMap has walked the body; a second walk would insert the areas
            // twice.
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
        qzHtmlImageCell* const cell =
            CreateImageCell(tag.GetParam("SRC"), ReadSide(tag, "WIDTH"), ReadSide(tag, "HEIGHT"),
                            ReadImageAlign(tag), ReadMapName(tag));
        // Inside an A tag with HREF the parser holds that tag's link, so the picture leads there
        // too.
        cell->SetLink(m_winParser->GetLink());
        cell->SetId(tag.GetParam("id"));
        Container().InsertCell(cell);
    }

    // The first Reopen gives the map a container of its own, and the second keeps later content
    // from landing among the areas. Without a NAME there is no map cell, though the areas are
    // still inserted.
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
