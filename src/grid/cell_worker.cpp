/*
 * Keeps a reference count whose last Release deletes the object, which must therefore live on the
 * heap.
 */
#include <qz/grid/cell_worker.h>

qzGridCellWorker::~qzGridCellWorker() = default;

void qzGridCellWorker::Release() {
    if (--m_refCount == 0)
        delete this;
}

void qzGridCellWorker::SetParameters(const qzString&) {}
