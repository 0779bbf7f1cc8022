#include <qz/html/cell.h>

#include <qz/core/critical_section.h>
#include <qz/html/html_window.h>

#include "html/lengths.h"

#include <unordered_map>

struct qzHtmlCell::Extras {
    qzHtmlLinkInfo link;
    qzString id;
};

struct qzHtmlCell::ExtrasTable {
    qzCriticalSection lock;
    std::unordered_map<const qzHtmlCell*, Extras> extras;
};

// It lasts beyond the library's clean-up, for cells that programs delete after it.
qzHtmlCell::ExtrasTable& qzHtmlCell::Table() {
    static auto* const table = new ExtrasTable;
    return *table;
}

qzHtmlCell::qzHtmlCell() = default;

qzHtmlCell::~qzHtmlCell() {
    if (m_hasExtras) {
        ExtrasTable& table = Table();
        const qzCriticalSectionLocker locked(table.lock);
        table.extras.erase(this);
    }
}

qzHtmlCell::Extras& qzHtmlCell::GetExtras() {
    ExtrasTable& table = Table();
    const qzCriticalSectionLocker locked(table.lock);
    m_hasExtras = true;
    return table.extras[this];
}

const qzHtmlCell::Extras* qzHtmlCell::FindExtras() const {
    if (!m_hasExtras)
        return nullptr;
    ExtrasTable& table = Table();
    const qzCriticalSectionLocker locked(table.lock);
    const auto found = table.extras.find(this);
    return found != table.extras.end() ? &found->second : nullptr;
}

const qzString& qzHtmlCell::GetId() const {
    static const qzString kNoId;
    const Extras* extras = FindExtras();
    return extras ? extras->id : kNoId;
}

void qzHtmlCell::SetId(const qzString& id) {
    if (m_hasExtras || !id.IsEmpty())
        GetExtras().id = id;
}

void qzHtmlCell::SetNext(qzHtmlCell* next) {
    m_next = next;
    if (m_parent)
        m_parent->ForgetRuns();
}

void qzHtmlCell::SetPos(int x, int y) {
    m_posX = x;
    m_posY = y;
    if (m_parent)
        m_parent->ForgetRuns();
}

qzPoint qzHtmlCell::GetPagePosition() const {
    qzPoint position;
    for (const qzHtmlCell* cell = this; cell; cell = cell->m_parent) {
        position.x = qz::AddExtents(position.x, cell->m_posX);
        position.y = qz::AddExtents(position.y, cell->m_posY);
    }
    return position;
}

void qzHtmlCell::SetLink(const qzHtmlLinkInfo& link) {
    if (m_hasExtras || !link.GetHref().IsEmpty())
        GetExtras().link = link;
}

qzHtmlLinkInfo* qzHtmlCell::GetLink(int, int) const {
    auto* extras = const_cast<Extras*>(FindExtras());
    return extras && !extras->link.GetHref().IsEmpty() ? &extras->link : nullptr;
}

void qzHtmlCell::Layout(int) {
    SetPos(0, 0);
}

void qzHtmlCell::Draw(qzDC&, int, int, int, int) {}

void qzHtmlCell::DrawInvisible(qzDC&, int, int) {}

const qzHtmlCell* qzHtmlCell::Find(int, const void*) const {
    return nullptr;
}

void qzHtmlCell::OnMouseClick(qzWindow* window, int x, int y, const qzMouseEvent& event) {
    const qzHtmlLinkInfo* link = GetLink(x, y);
    qzHtmlWindow* htmlWindow = qzDynamicCast<qzHtmlWindow>(window);
    if (!link || !htmlWindow)
        return;

    // Following the link deletes this cell, and its own link with it.
    qzHtmlLinkInfo clicked(*link);
    clicked.SetEvent(&event);
    clicked.SetHtmlCell(this);
    htmlWindow->OnLinkClicked(clicked);
}

bool qzHtmlCell::AdjustPagebreak(qzHtmlPageBreak* pagebreak) const {
    const bool isCut = m_posY < pagebreak->position && pagebreak->position < m_posY + m_height;
    if (m_canLiveOnPagebreak || !isCut)
        return false;
    pagebreak->position = m_posY;
    return true;
}

void qzHtmlCell::GetHorizontalConstraints(int* left, int* right) const {
    if (left)
        *left = m_posX;
    if (right)
        *right = m_posX + m_width;
}

const qzHtmlCell* qzHtmlCell::FindCellByPos(int x, int y) const {
    return x >= 0 && x < m_width && y >= 0 && y < m_height ? this : nullptr;
}

bool qzHtmlCell::CanBePassedOver(qzHtmlDrawingState&) const {
    return false;
}
