#include <qz/controls/static_line.h>

#include <qz/win32.h>

QZ_DYNAMIC_CLASS(qzStaticLine, qzControl)

qzSize qzStaticLineBase::DoGetBestSize() const {
    return IsVertical() ? qzSize(GetDefaultSize(), -1) : qzSize(-1, GetDefaultSize());
}

bool qzStaticLine::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                          long style, const qzString& name) {
    qzSize adjusted = size;
    int& thickness = (style & qzLINE_VERTICAL) ? adjusted.width : adjusted.height;
    if (thickness == -1)
        thickness = GetDefaultSize();

    return CreateControl(parent, id, pos, adjusted, style, qzDefaultValidator, name) &&
           MSWCreateControl("STATIC", qzString(), pos, adjusted, style);
}

QZDWORD qzStaticLine::MSWGetStyle(long style, QZDWORD* exStyle) const {
    return qzControl::MSWGetStyle((style & ~qzBORDER_MASK) | qzNO_BORDER, exStyle) |
           WS_CLIPSIBLINGS | SS_SUNKEN | SS_NOTIFY | SS_GRAYRECT;
}
