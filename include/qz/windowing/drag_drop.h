/// \file
/// Drag and drop through OLE, within the application and with other programs. Main thread only.
#pragma once

#include <qz/graphics/cursor.h>
#include <qz/windowing/data_object.h>

class qzIDropSource;
class qzIDropTarget;
class qzWindow;

enum qzDragResult {
    qzDRAG_ERROR,
    qzDRAG_NONE, ///< The target did not accept the data.
    qzDRAG_COPY,
    qzDRAG_MOVE, ///< The source is to delete its own data.
    qzDRAG_LINK,
    qzDRAG_CANCEL
};

// Flags of DoDragDrop().
constexpr int qzDRAG_COPY_ONLY = 0;
constexpr int qzDRAG_ALLOW_MOVE = 1;

class QZ_API qzDropSourceBase {
public:
    qzDropSourceBase(const qzDropSourceBase&) = delete;
    qzDropSourceBase& operator=(const qzDropSourceBase&) = delete;
    virtual ~qzDropSourceBase();

    /// The data is borrowed, and must last until DoDragDrop() returns.
    void SetData(qzDataObject& data) { m_data = &data; }
    qzDataObject* GetDataObject() const { return m_data; }

    /// There is a cursor for copying, one for moving and one for everything else.
    void SetCursor(qzDragResult result, const qzCursor& cursor);
    const qzCursor& GetCursor(qzDragResult result) const;

    /// Call it while a mouse button is down. It returns when that is released or at Escape.
    virtual qzDragResult DoDragDrop(int flags = qzDRAG_COPY_ONLY) = 0;
    /// Shows what a drop would do now. False has OLE show its own cursors.
    virtual bool GiveFeedback(qzDragResult result);

protected:
    qzDropSourceBase(const qzCursor& copyCursor, const qzCursor& moveCursor,
                     const qzCursor& stopCursor);

private:
    qzDataObject* m_data = nullptr;
    qzCursor m_copyCursor;
    qzCursor m_moveCursor;
    qzCursor m_stopCursor;
};

class QZ_API qzDropSource : public qzDropSourceBase {
public:
    /// Windows has no use for the window.
    explicit qzDropSource(qzWindow* window = nullptr, const qzCursor& copyCursor = qzNullCursor,
                          const qzCursor& moveCursor = qzNullCursor,
                          const qzCursor& stopCursor = qzNullCursor);
    explicit qzDropSource(qzDataObject& data, qzWindow* window = nullptr,
                          const qzCursor& copyCursor = qzNullCursor,
                          const qzCursor& moveCursor = qzNullCursor,
                          const qzCursor& stopCursor = qzNullCursor);
    ~qzDropSource() override;

    qzDragResult DoDragDrop(int flags = qzDRAG_COPY_ONLY) override;
    bool GiveFeedback(qzDragResult result) override;

private:
    qzIDropSource* m_interface;
};

/// The hooks get client coordinates, and as `suggested` what the user asks for: a copy with
/// Control held or if the source allows no move, otherwise a move.
class QZ_API qzDropTargetBase {
public:
    qzDropTargetBase(const qzDropTargetBase&) = delete;
    qzDropTargetBase& operator=(const qzDropTargetBase&) = delete;
    virtual ~qzDropTargetBase();

    /// Says which formats are accepted, and receives the data. The target takes ownership.
    void SetDataObject(qzDataObject* data);
    qzDataObject* GetDataObject() const { return m_dataObject; }

    /// Called only for data that is accepted. By default it asks OnDragOver().
    virtual qzDragResult OnEnter(qzCoord x, qzCoord y, qzDragResult suggested);
    /// What a drop here would do. `suggested` is qzDRAG_NONE for data that is not accepted.
    virtual qzDragResult OnDragOver(qzCoord x, qzCoord y, qzDragResult suggested);
    virtual void OnLeave();
    /// False refuses the drop; true leads to OnData().
    virtual bool OnDrop(qzCoord x, qzCoord y) = 0;
    /// Calls GetData(), uses the data and says what was done.
    virtual qzDragResult OnData(qzCoord x, qzCoord y, qzDragResult suggested) = 0;
    /// Fills the data object with what was dropped. Works only within OnData().
    virtual bool GetData() = 0;

protected:
    explicit qzDropTargetBase(qzDataObject* data) : m_dataObject(data) {}

private:
    qzDataObject* m_dataObject;
};

/// Give it to qzWindow::SetDropTarget(). A hook may destroy the window or replace the target.
class QZ_API qzDropTarget : public qzDropTargetBase {
public:
    explicit qzDropTarget(qzDataObject* data = nullptr);
    ~qzDropTarget() override;

    bool OnDrop(qzCoord x, qzCoord y) override;
    bool GetData() override;

    /// The window calls these.
    bool Register(QZHWND hwnd);
    void Revoke(QZHWND hwnd);

    /// The first format, in the order of the target's data object, that `source` can give.
    qzDataFormat GetSupportedFormat(IDataObject* source) const;
    bool IsAcceptedData(IDataObject* source) const;
    /// What GetData() reads from. No reference is taken.
    void SetDataSource(IDataObject* source) { m_dataSource = source; }

private:
    friend class qzWindow;
    /// Drops on a further native window of the window that the target is registered for, such as
    /// the text field of a spin control, reach the target in that window's coordinates. Revoke()
    /// takes them all back.
    bool RegisterPart(QZHWND part);
    void RevokePart(QZHWND part);

    qzIDropTarget* m_interface;
    IDataObject* m_dataSource = nullptr;
};

class QZ_API qzTextDropTarget : public qzDropTarget {
public:
    qzTextDropTarget();

    qzDragResult OnData(qzCoord x, qzCoord y, qzDragResult suggested) override;
    /// False tells the source that the text was not taken.
    virtual bool OnTextDropped(qzCoord x, qzCoord y, const qzString& text) = 0;
};

class QZ_API qzFileDropTarget : public qzDropTarget {
public:
    qzFileDropTarget();

    qzDragResult OnData(qzCoord x, qzCoord y, qzDragResult suggested) override;
    /// False tells the source that the files were not taken.
    virtual bool OnFilesDropped(qzCoord x, qzCoord y, const qzArrayString& names) = 0;
};
