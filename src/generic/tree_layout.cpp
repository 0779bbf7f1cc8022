#include <qz/generic/tree_layout.h>

#include <qz/core/translate.h>
#include <qz/graphics/dc.h>
#include <qz/windowing/events.h>

#include <algorithm>

namespace {

constexpr qzSize kNamelessSize(70, 20);
constexpr int kHitMargin = 10;

/// A node's y is the middle of its text.
qzCoord TextTop(long y, int height) {
    return static_cast<qzCoord>(y - height / 2.0);
}

/// What is drawn for a node of this name.
qzString DrawnText(const qzString& name) {
    return name.IsEmpty() ? qzString(qzTranslate("<unnamed>")) : name;
}

/// How far `at` lies before `start` or at or after `start + length`; 0 inside.
int DistanceOutside(int at, int start, int length) {
    return std::max({start - at, at - (start + length - 1), 0});
}

std::vector<long> ChildrenOf(qzTreeLayout& layout, long id) {
    qzList list;
    layout.GetChildren(id, list);
    std::vector<long> children;
    for (const qzObject* child : list)
        children.push_back(static_cast<long>(reinterpret_cast<qzIntPtr>(child)));
    return children;
}

} // namespace

// Defined here so that the DLL exports it: a program that binds it to a reference imports it.
constexpr long qzTreeLayout::kNoNode;

QZ_ABSTRACT_CLASS(qzTreeLayout, qzObject)
QZ_DYNAMIC_CLASS(qzTreeLayoutStored, qzTreeLayout)

void qzTreeLayout::SetSpacing(long x, long y) {
    m_xSpacing = x;
    m_ySpacing = y;
}

void qzTreeLayout::SetMargins(long left, long top) {
    m_leftMargin = left;
    m_topMargin = top;
}

void qzTreeLayout::SetNodeName(long, const qzString&) {}

qzString qzTreeLayout::GetNodeName(long) {
    return qzString();
}

void qzTreeLayout::GetNodeSize(long id, long* width, long* height, qzDC& dc) {
    const qzString name = GetNodeName(id);
    const qzSize size = name.IsEmpty() ? kNamelessSize : dc.GetTextExtent(name);
    *width = size.width;
    *height = size.height;
}

qzSize qzTreeLayout::MeasureNode(long id, qzDC& dc) {
    long width = 0;
    long height = 0;
    if (id != kNoNode)
        GetNodeSize(id, &width, &height, dc);
    return qzSize(width, height);
}

void qzTreeLayout::Draw(qzDC& dc) {
    dc.Clear();
    DrawBranches(dc);
    DrawNodes(dc);
}

void qzTreeLayout::DrawNodes(qzDC& dc) {
    for (long id = GetFirstNode(); id != kNoNode; id = GetNextNode(id))
        if (NodeActive(id))
            DrawNode(id, dc);
}

void qzTreeLayout::DrawBranches(qzDC& dc) {
    for (long id = GetFirstNode(); id != kNoNode; id = GetNextNode(id))
        if (const long parent = GetNodeParent(id); parent >= 0 && NodeActive(parent))
            DrawBranch(parent, id, dc);
}

void qzTreeLayout::DrawNode(long id, qzDC& dc) {
    const qzString text = DrawnText(GetNodeName(id));
    dc.DrawText(text, GetNodeX(id), TextTop(GetNodeY(id), dc.GetTextExtent(text).height));
}

void qzTreeLayout::DrawBranch(long from, long to, qzDC& dc) {
    dc.DrawLine(GetNodeX(from) + MeasureNode(from, dc).width, GetNodeY(from), GetNodeX(to),
                GetNodeY(to));
}

void qzTreeLayout::DoLayout(qzDC& dc, long topId) {
    if (topId != kNoNode)
        m_topNode = topId;
    if (!HasNode(m_topNode))
        return;

    for (long id = m_topNode; id != kNoNode; id = GetNextNode(id)) {
        SetNodeX(id, 0);
        SetNodeY(id, 0);
        ActivateNode(id, false);
    }
    m_lastY = m_topMargin;
    m_lastX = m_leftMargin;
    CalcLayout(m_topNode, 0, dc);
}

// Depth first, with a stack of our own, so that a deep tree cannot exhaust the thread's.
void qzTreeLayout::CalcLayout(long id, int level, qzDC& dc) {
    struct Pending {
        long id;
        int level;
        std::vector<long> children;
        size_t next = 0;
    };
    std::vector<Pending> path;
    const auto enter = [&](long node, int depth) {
        path.push_back({node, depth, ChildrenOf(*this, node)});
        PlaceInLevel(node, depth, dc);
    };

    enter(id, level);
    while (!path.empty()) {
        Pending& top = path.back();
        if (top.next < top.children.size()) {
            const long child = top.children[top.next++];
            enter(child, top.level + 1);
            continue;
        }

        ActivateNode(top.id, true);
        if (top.children.empty())
            PlaceLeaf(top.id, dc);
        else
            CentreOnChildren(top.id, top.children);
        path.pop_back();
    }
}

void qzTreeLayout::PlaceInLevel(long id, int level, qzDC& dc) {
    const long parent = level == 0 ? kNoNode : GetNodeParent(id);
    const qzSize size = MeasureNode(parent, dc);
    if (m_levelsAreRows)
        SetNodeY(id, parent == kNoNode ? m_topMargin : GetNodeY(parent) + m_ySpacing + size.height);
    else
        SetNodeX(id, parent == kNoNode ? m_leftMargin : GetNodeX(parent) + m_xSpacing + size.width);
}

void qzTreeLayout::PlaceLeaf(long id, qzDC& dc) {
    if (m_levelsAreRows) {
        SetNodeX(id, m_lastX);
        m_lastX += MeasureNode(id, dc).width + m_xSpacing;
    } else {
        SetNodeY(id, m_lastY);
        m_lastY += MeasureNode(id, dc).height + m_ySpacing;
    }
}

void qzTreeLayout::CentreOnChildren(long id, const std::vector<long>& children) {
    qzInt64 sum = 0;
    for (const long child : children)
        sum += m_levelsAreRows ? GetNodeX(child) : GetNodeY(child);

    const auto mean = static_cast<long>(sum / static_cast<qzInt64>(children.size()));
    if (m_levelsAreRows)
        SetNodeX(id, mean);
    else
        SetNodeY(id, mean);
}

void qzTreeLayoutStored::Initialize(int capacity) {
    qzTreeLayout::Initialize();
    m_nodes.assign(std::max(capacity, 0), qzStoredNode());
    m_count = 0;
}

long qzTreeLayoutStored::AddNode(const qzString& name, long parentId) {
    if (m_count + 1 >= static_cast<int>(m_nodes.size()))
        return kNoNode;

    qzStoredNode& node = m_nodes[m_count] = qzStoredNode();
    node.name = name;
    node.parentId = parentId;
    return m_count++;
}

long qzTreeLayoutStored::AddChild(const qzString& name, const qzString& parentName) {
    return parentName.IsEmpty() ? AddChild(name, kNoNode) : AddNode(name, NameToId(parentName));
}

long qzTreeLayoutStored::AddChild(const qzString& name, long parentId) {
    if (parentId != kNoNode && !HasNode(parentId))
        return kNoNode;

    const long id = AddNode(name, parentId);
    if (id != kNoNode && parentId == kNoNode)
        SetTopNode(id);
    return id;
}

long qzTreeLayoutStored::NameToId(const qzString& name) const {
    for (long id = 0; id < m_count; ++id)
        if (m_nodes[id].name == name)
            return id;
    return kNoNode;
}

void qzTreeLayoutStored::GetChildren(long id, qzList& list) {
    for (long node = GetTopNode(); HasNode(node); node = GetNextNode(node))
        if (GetNodeParent(node) == id)
            list.Append(reinterpret_cast<qzObject*>(static_cast<qzIntPtr>(node)));
}

long qzTreeLayoutStored::GetNextNode(long id) {
    return id != kNoNode && id < m_count - 1 ? id + 1 : kNoNode;
}

long qzTreeLayoutStored::GetNodeParent(long id) {
    return id == kNoNode ? kNoNode : m_nodes[id].parentId;
}

qzString qzTreeLayoutStored::HitTest(qzMouseEvent& event, qzDC& dc) {
    // Only what is drawn can be hit, around where its text is drawn, and where the margins of two
    // nodes overlap the nearer text wins.
    const qzPoint mouse = event.GetPosition();
    const qzString* nearest = nullptr;
    int nearestDistance = kHitMargin + 1;
    for (long id = GetTopNode(); HasNode(id); id = GetNextNode(id)) {
        const qzStoredNode& node = m_nodes[id];
        if (!node.active)
            continue;
        const qzSize text = dc.GetTextExtent(DrawnText(node.name));
        const qzRect drawn(qzPoint(node.x, TextTop(node.y, text.height)), text);
        const int distance = std::max(DistanceOutside(mouse.x, drawn.x, drawn.width),
                                      DistanceOutside(mouse.y, drawn.y, drawn.height));
        if (distance < nearestDistance) {
            nearest = &node.name;
            nearestDistance = distance;
        }
    }
    return nearest ? *nearest : qzString();
}
