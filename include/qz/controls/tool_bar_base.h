/// \file
/// Tools, and what the native and the simple tool bar share.
#pragma once

#include <qz/controls/control.h>
#include <qz/graphics/bitmap.h>
#include <qz/windowing/bar_styles.h>
#include <qz/windowing/menu.h>

class qzToolBarBase;

enum qzToolStyle { qzTOOL_BUTTON = 1, qzTOOL_SEPARATOR, qzTOOL_CONTROL };

/// The kind of a tool that holds a control.
constexpr qzItemKind qzITEM_CONTROL = static_cast<qzItemKind>(3);

/// A button, separator or control of a tool bar. It owns neither its client data nor its control.
/// The setters change only this object, and say whether it was different before; to change what
/// is shown, go through the tool bar.
class QZ_API qzToolBarToolBase : public qzObject {
public:
    /// With the id qzID_SEPARATOR, a separator.
    qzToolBarToolBase(qzToolBarBase* toolBar, int id, const qzString& label, const qzBitmap& bitmap,
                      const qzBitmap& disabledBitmap, qzItemKind kind, qzObject* clientData,
                      const qzString& shortHelp, const qzString& longHelp);
    qzToolBarToolBase(qzToolBarBase* toolBar, qzControl* control);
    qzToolBarToolBase(const qzToolBarToolBase&) = delete;
    qzToolBarToolBase& operator=(const qzToolBarToolBase&) = delete;
    ~qzToolBarToolBase() override;

    /// Null while the tool is detached.
    qzToolBarBase* GetToolBar() const { return m_toolBar; }
    int GetId() const { return m_id; }
    qzToolStyle GetStyle() const { return m_style; }
    bool IsButton() const { return m_style == qzTOOL_BUTTON; }
    bool IsSeparator() const { return m_style == qzTOOL_SEPARATOR; }
    bool IsControl() const { return m_style == qzTOOL_CONTROL; }
    qzItemKind GetKind() const { return m_kind; }
    /// Null for a button or separator.
    qzControl* GetControl() const;

    bool IsEnabled() const { return m_enabled; }
    bool Enable(bool enable);
    bool CanBeToggled() const { return m_kind == qzITEM_CHECK || m_kind == qzITEM_RADIO; }
    bool IsToggled() const { return m_toggled; }
    bool Toggle(bool toggled);
    /// Makes this a check button, or a normal one, which is no longer toggled.
    bool SetToggle(bool canToggle);

    const qzBitmap& GetNormalBitmap() const { return m_normalBitmap; }
    const qzBitmap& GetDisabledBitmap() const { return m_disabledBitmap; }
    const qzString& GetLabel() const { return m_label; }
    /// Shown after the next Realize().
    virtual void SetLabel(const qzString& label);
    const qzString& GetShortHelp() const { return m_shortHelp; }
    bool SetShortHelp(const qzString& help);
    const qzString& GetLongHelp() const { return m_longHelp; }
    bool SetLongHelp(const qzString& help);
    /// For a control, this is the control's own client data.
    qzObject* GetClientData() const;
    void SetClientData(qzObject* data);

    virtual void Detach();
    virtual void Attach(qzToolBarBase* toolBar);

private:
    qzToolBarBase* m_toolBar;
    qzToolStyle m_style;
    int m_id;
    qzItemKind m_kind;
    /// The client data, or the control.
    qzObject* m_object;
    bool m_toggled = false;
    bool m_enabled = true;
    qzBitmap m_normalBitmap;
    qzBitmap m_disabledBitmap;
    qzString m_label;
    qzString m_shortHelp;
    qzString m_longHelp;
};

using qzToolBarToolsList = qzTypedList<qzToolBarToolBase>;

/// An ordered list of tools, which it owns. Add the tools, then call Realize(). A click arrives
/// as qzEVT_COMMAND_MENU_SELECTED with the id of the tool. An unknown id is ignored.
class QZ_API qzToolBarBase : public qzControl {
    QZ_CLASS(qzToolBarBase)
    QZ_HAS_EVENT_TABLE

public:
    ~qzToolBarBase() override;

    // Adding and removing. What adds a tool returns it, or null if it was refused.

    /// The short help is the tooltip; the long help goes to the status bar of the frame.
    qzToolBarToolBase* AddTool(int id, const qzString& label, const qzBitmap& bitmap,
                               const qzString& shortHelp = qzString(),
                               qzItemKind kind = qzITEM_NORMAL);
    qzToolBarToolBase* AddTool(int id, const qzString& label, const qzBitmap& bitmap,
                               const qzBitmap& disabledBitmap, qzItemKind kind = qzITEM_NORMAL,
                               const qzString& shortHelp = qzString(),
                               const qzString& longHelp = qzString(),
                               qzObject* clientData = nullptr);
    virtual qzToolBarToolBase*
    InsertTool(unsigned position, int id, const qzString& label, const qzBitmap& bitmap,
               const qzBitmap& disabledBitmap = qzNullBitmap, qzItemKind kind = qzITEM_NORMAL,
               const qzString& shortHelp = qzString(), const qzString& longHelp = qzString(),
               qzObject* clientData = nullptr);
    /// The control must be a child of the tool bar, and stays one when its tool is removed.
    virtual qzToolBarToolBase* AddControl(qzControl* control);
    virtual qzToolBarToolBase* InsertControl(unsigned position, qzControl* control);
    virtual qzControl* FindControl(int id);
    virtual qzToolBarToolBase* AddSeparator();
    virtual qzToolBarToolBase* InsertSeparator(unsigned position);
    /// The caller owns the tool afterwards.
    virtual qzToolBarToolBase* RemoveTool(int id);
    virtual bool DeleteToolByPos(unsigned position);
    virtual bool DeleteTool(int id);
    virtual void ClearTools();
    /// Shows the tools that have been added.
    virtual bool Realize();

    unsigned GetToolsCount() const { return m_tools.GetCount(); }
    const qzToolBarToolsList& GetTools() const { return m_tools; }
    qzToolBarToolBase* FindById(int id) const;

    // The state of tools

    virtual void EnableTool(int id, bool enable);
    /// For check and radio tools.
    virtual void ToggleTool(int id, bool toggled);
    /// Makes the tool a check button, or a normal one.
    virtual void SetToggle(int id, bool canToggle);
    virtual qzObject* GetToolClientData(int id) const;
    virtual void SetToolClientData(int id, qzObject* data);
    /// Whether the tool is toggled.
    virtual bool GetToolState(int id) const;
    virtual bool GetToolEnabled(int id) const;
    virtual void SetToolShortHelp(int id, const qzString& help);
    virtual void SetToolLongHelp(int id, const qzString& help);
    virtual qzString GetToolShortHelp(int id) const;
    virtual qzString GetToolLongHelp(int id) const;

    // Layout

    virtual void SetMargins(int x, int y);
    virtual void SetToolPacking(int packing);
    virtual void SetToolSeparation(int separation);
    virtual qzSize GetToolMargins() const;
    virtual int GetToolPacking() const;
    virtual int GetToolSeparation() const;
    virtual void SetRows(int rows);
    int GetMaxRows() const { return m_maxRows; }
    int GetMaxCols() const { return m_maxCols; }
    virtual void SetToolBitmapSize(const qzSize& size);
    virtual qzSize GetToolBitmapSize() const;
    virtual qzSize GetToolSize() const;
    virtual qzToolBarToolBase* FindToolForPosition(qzCoord x, qzCoord y) const = 0;

    // These send the events. The tool bar may be gone when they return.

    /// An override returns false to undo the toggling.
    virtual bool OnLeftClick(int id, bool toggled);
    /// Sends qzEVT_COMMAND_TOOL_RCLICKED. The id is -1 beside the tools.
    virtual void OnRightClick(int id, long x, long y);
    /// Shows the long help and sends qzEVT_COMMAND_TOOL_ENTER, whose integer is the id, or -1 when
    /// the pointer has left the tools.
    virtual void OnMouseEnter(int id);
    /// Sends qzEVT_UPDATE_UI for each tool and applies the answers. Happens at every idle time.
    virtual void DoToolbarUpdates();

    void OnIdle(qzIdleEvent& event);
    bool AcceptsFocus() const override;

    /// Like AddTool(), at a position of which only the simple tool bar takes notice.
    virtual qzToolBarToolBase* DoAddTool(int id, const qzString& label, const qzBitmap& bitmap,
                                         const qzBitmap& disabledBitmap, qzItemKind kind,
                                         const qzString& shortHelp = qzString(),
                                         const qzString& longHelp = qzString(),
                                         qzObject* clientData = nullptr, qzCoord x = -1,
                                         qzCoord y = -1);

protected:
    qzToolBarBase();

    /// These two are called before the list changes, and may refuse.
    virtual bool DoInsertTool(unsigned position, qzToolBarToolBase* tool) = 0;
    virtual bool DoDeleteTool(unsigned position, qzToolBarToolBase* tool) = 0;
    /// These three are called after the tool has changed.
    virtual void DoEnableTool(qzToolBarToolBase* tool, bool enable) = 0;
    virtual void DoToggleTool(qzToolBarToolBase* tool, bool toggled) = 0;
    virtual void DoSetToggle(qzToolBarToolBase* tool, bool canToggle) = 0;
    virtual qzToolBarToolBase* CreateTool(int id, const qzString& label, const qzBitmap& bitmap,
                                          const qzBitmap& disabledBitmap, qzItemKind kind,
                                          qzObject* clientData, const qzString& shortHelp,
                                          const qzString& longHelp) = 0;
    virtual qzToolBarToolBase* CreateTool(qzControl* control) = 0;

    /// Null beyond the end.
    qzToolBarToolBase* GetToolAt(unsigned position) const;

    qzToolBarToolsList m_tools;
    int m_xMargin = 0;
    int m_yMargin = 0;
    int m_maxRows = 0;
    int m_maxCols = 0;
    int m_toolPacking = 0;
    int m_toolSeparation = 0;
    /// The size of the tools' bitmaps.
    int m_defaultWidth = 16;
    int m_defaultHeight = 15;

private:
    qzToolBarToolBase* AdoptTool(unsigned position, qzToolBarToolBase* tool);
    qzToolBarToolBase* ReleaseTool(unsigned position);
    unsigned PositionOf(int id) const;
};
