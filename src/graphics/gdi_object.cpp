/*
 * The defaults for graphics objects without a resource: realizing and freeing report failure, and
 * the handle is null.
 */
#include <qz/graphics/gdi_object.h>

QZ_DYNAMIC_CLASS(qzGDIObject, qzObject)

bool qzGDIObject::RealizeResource() {
    return false;
}

bool qzGDIObject::FreeResource(bool /*force*/) {
    return false;
}

bool qzGDIObject::IsFree() const {
    return false;
}

QZHANDLE qzGDIObject::GetResourceHandle() const {
    return nullptr;
}
