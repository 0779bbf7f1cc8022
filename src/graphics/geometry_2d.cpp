/*
 * Streams integer points and rectangles as consecutive 32-bit fields, with no tag or length before
 * them. Reading relies on the order used in writing, so the field lists of each pair must change
 * together.
 */
#include <qz/graphics/geometry_2d.h>

#include <qz/streams/data_stream.h>

void qzPoint2DInt::WriteTo(qzDataOutputStream& stream) const {
    for (const int field : {x, y})
        stream.Write32(field);
}

void qzPoint2DInt::ReadFrom(qzDataInputStream& stream) {
    for (int* field : {&x, &y})
        *field = static_cast<int>(stream.Read32());
}

void qzRect2DInt::WriteTo(qzDataOutputStream& stream) const {
    for (const int field : {x, y, width, height})
        stream.Write32(field);
}

void qzRect2DInt::ReadFrom(qzDataInputStream& stream) {
    for (int* field : {&x, &y, &width, &height})
        *field = static_cast<int>(stream.Read32());
}
