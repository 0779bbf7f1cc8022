/// \file
/// Trees drawn as diagrams.
#pragma once

#include <qz/core/geometry.h>
#include <qz/core/list.h>
#include <qz/core/string.h>

#include <vector>

class qzDC;
class qzMouseEvent;

/// Places the nodes of a tree in levels, with the leaves side by side and each parent centred on
/// its children. A derived class supplies the nodes, which are known by ids from 0 up.
class QZ_API qzTreeLayout : public qzObject {
    QZ_CLASS(qzTreeLayout)

public:
    static constexpr long kNoNode = -1;

    /// Appends the ids, each cast to a pointer.
    virtual void GetChildren(long id, qzList& list) = 0;
    /// The next id of a walk over all nodes that begins at the top node.
    virtual long GetNextNode(long id) = 0;
    virtual long GetNodeParent(long id) = 0;
    virtual long GetNodeX(long id) = 0;
    /// The y of a node is the middle of its text.
    virtual long GetNodeY(long id) = 0;
    virtual void SetNodeX(long id, long x) = 0;
    virtual void SetNodeY(long id, long y) = 0;
    /// A node is active once it has been laid out, and only then is it drawn.
    virtual void ActivateNode(long id, bool active) = 0;
    virtual bool NodeActive(long id) = 0;

    virtual void SetNodeName(long id, const qzString& name);
    virtual qzString GetNodeName(long id);
    virtual void GetNodeSize(long id, long* width, long* height, qzDC& dc);
    /// Clears `dc` first.
    virtual void Draw(qzDC& dc);
    virtual void DrawNodes(qzDC& dc);
    virtual void DrawBranches(qzDC& dc);
    virtual void DrawNode(long id, qzDC& dc);
    virtual void DrawBranch(long from, long to, qzDC& dc);
    /// `topId`, if there is one, becomes the top node.
    virtual void DoLayout(qzDC& dc, long topId = kNoNode);

    void Initialize() {}
    /// Lays out one branch, after the leaves that have been placed so far.
    void CalcLayout(long id, int level, qzDC& dc);

    long GetTopNode() const { return m_topNode; }
    void SetTopNode(long id) { m_topNode = id; }
    long GetXSpacing() const { return m_xSpacing; }
    long GetYSpacing() const { return m_ySpacing; }
    void SetSpacing(long x, long y);
    long GetLeftMargin() const { return m_leftMargin; }
    long GetTopMargin() const { return m_topMargin; }
    void SetMargins(long left, long top);
    /// False, as at first, if the levels are columns; true if they are rows.
    bool GetOrientation() const { return m_levelsAreRows; }
    void SetOrientation(bool levelsAreRows) { m_levelsAreRows = levelsAreRows; }

protected:
    /// Whether there is such a node. Nothing is laid out or drawn from a top node that is not.
    virtual bool HasNode(long id) const { return id != kNoNode; }

private:
    long GetFirstNode() const { return HasNode(m_topNode) ? m_topNode : kNoNode; }
    qzSize MeasureNode(long id, qzDC& dc);
    void PlaceInLevel(long id, int level, qzDC& dc);
    void PlaceLeaf(long id, qzDC& dc);
    void CentreOnChildren(long id, const std::vector<long>& children);

    long m_topNode = 0;
    /// Where the next leaf goes.
    long m_lastY = 0;
    long m_lastX = 0;
    long m_xSpacing = 16;
    long m_ySpacing = 20;
    long m_topMargin = 5;
    long m_leftMargin = 5;
    bool m_levelsAreRows = false;
};

struct qzStoredNode {
    qzString name;
    long x = 0;
    long y = 0;
    long parentId = qzTreeLayout::kNoNode;
    bool active = false;
    qzIntPtr clientData = 0;
};

/// A layout that keeps named nodes itself. Ids must be below the capacity, and are not checked.
class QZ_API qzTreeLayoutStored : public qzTreeLayout {
    QZ_CLASS(qzTreeLayoutStored)

public:
    /// There is room for one node less than the capacity.
    explicit qzTreeLayoutStored(int capacity = 200) { Initialize(capacity); }

    /// Removes all nodes.
    void Initialize(int capacity);
    int GetNodeCount() const { return m_count; }
    qzStoredNode* GetNode(long id) { return &m_nodes[id]; }
    /// The name of the drawn node whose text is nearest the mouse, within 10 pixels of it; empty
    /// if there is none. The position is taken as it stands, in the coordinates of `dc`.
    qzString HitTest(qzMouseEvent& event, qzDC& dc);

    void GetChildren(long id, qzList& list) override;
    long GetNextNode(long id) override;
    long GetNodeParent(long id) override;
    long GetNodeX(long id) override { return m_nodes[id].x; }
    long GetNodeY(long id) override { return m_nodes[id].y; }
    void SetNodeX(long id, long x) override { m_nodes[id].x = x; }
    void SetNodeY(long id, long y) override { m_nodes[id].y = y; }
    void ActivateNode(long id, bool active) override { m_nodes[id].active = active; }
    bool NodeActive(long id) override { return m_nodes[id].active; }
    void SetNodeName(long id, const qzString& name) override { m_nodes[id].name = name; }
    qzString GetNodeName(long id) override { return m_nodes[id].name; }

    virtual void SetClientData(long id, qzIntPtr data) { m_nodes[id].clientData = data; }
    virtual qzIntPtr GetClientData(long id) const { return m_nodes[id].clientData; }
    /// Returns the new id, or kNoNode if there is no room. Without a parent's name the node
    /// becomes the top node; with a name that no node has, it is left unconnected.
    virtual long AddChild(const qzString& name, const qzString& parentName = qzString());
    /// Fails also for a parent that does not exist. With kNoNode it becomes the top node.
    virtual long AddChild(const qzString& name, long parentId);
    /// The first node of that name, or kNoNode.
    virtual long NameToId(const qzString& name) const;

protected:
    bool HasNode(long id) const override { return id >= 0 && id < m_count; }

private:
    long AddNode(const qzString& name, long parentId);

    std::vector<qzStoredNode> m_nodes;
    int m_count = 0;
};
