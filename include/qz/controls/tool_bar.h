#pragma once

#include <qz/controls/tool_bar_base.h>

class qzToolBarTool;

/// The tool bar of Windows. Frames make theirs with CreateToolBar(). Black, white and the two
/// standard greys in the bitmaps are replaced by the system's button colours.
class QZ_API qzToolBar : public qzToolBarBase {
    QZ_CLASS(qzToolBar)
    QZ_HAS_EVENT_TABLE

public:
    qzToolBar();
    qzToolBar(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
              const qzSize& size = qzDefaultSize, long style = qzTOOLBAR_DEFAULT_STYLE,
              const qzString& name = qzToolBarNameStr);
    ~qzToolBar() override;

    bool Create(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzTOOLBAR_DEFAULT_STYLE,
                const qzString& name = qzToolBarNameStr);

    // Taking away the tool under the pointer is reported as the pointer leaving the tools.
    qzToolBarToolBase* RemoveTool(int id) override;
    bool DeleteToolByPos(unsigned position) override;
    bool DeleteTool(int id) override;
    void ClearTools() override;
    /// Of adjacent radio tools of which none is toggled, toggles the first.
    bool Realize() override;
    void SetRows(int rows) override;
    void SetToolBitmapSize(const qzSize& size) override;
    qzSize GetToolSize() const override;
    qzToolBarToolBase* FindToolForPosition(qzCoord x, qzCoord y) const override;

    /// Switching icons or texts on or off makes a new native window.
    void SetWindowStyleFlag(long style) override;
    /// Does nothing.
    void SetFocus() override;

    /// Recolours the bitmap in place, and returns it.
    static QZHBITMAP MapBitmap(QZHBITMAP bitmap, int width, int height);

    void OnMouseEvent(qzMouseEvent& event);
    void OnSysColourChanged(qzSysColourChangedEvent& event);

    QZDWORD MSWGetStyle(long style, QZDWORD* exStyle = nullptr) const override;
    bool MSWCommand(QZUINT code, QZWORD id) override;
    bool MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) override;
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;
    QZLRESULT MSWDefWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;

protected:
    bool MSWCreateToolbar(const qzPoint& pos, const qzSize& size, long style);
    void Recreate();
    void UpdateSize();

    bool DoInsertTool(unsigned position, qzToolBarToolBase* tool) override;
    bool DoDeleteTool(unsigned position, qzToolBarToolBase* tool) override;
    void DoEnableTool(qzToolBarToolBase* tool, bool enable) override;
    void DoToggleTool(qzToolBarToolBase* tool, bool toggled) override;
    void DoSetToggle(qzToolBarToolBase* tool, bool canToggle) override;
    qzToolBarToolBase* CreateTool(int id, const qzString& label, const qzBitmap& bitmap,
                                  const qzBitmap& disabledBitmap, qzItemKind kind,
                                  qzObject* clientData, const qzString& shortHelp,
                                  const qzString& longHelp) override;
    qzToolBarToolBase* CreateTool(qzControl* control) override;
    qzSize DoGetBestSize() const override;

    bool HandleSize(QZWPARAM wParam, QZLPARAM lParam);
    bool HandlePaint(QZWPARAM wParam, QZLPARAM lParam);
    void HandleMouseMove(QZWPARAM wParam, QZLPARAM lParam);

private:
    bool IsVertical() const { return HasFlag(qzTOOLBAR_VERTICAL); }
    void DeleteNativeButtons();
    void DeleteStrip();
    void InstallStrip();
    void AddNativeButtons();
    void PlaceControls();
    void MakeRoomForControl(qzToolBarTool& tool, int index, int placeholderWidth);
    void ReapplyRows();
    int UntoggleRestOfGroup(const qzToolBarToolBase* tool);
    void PaintOverPlaceholders(qzDC& dc);
    /// After the tool that was under the pointer has gone from the bar.
    void ForgetPointedTool(const qzToolBarToolBase* pointedBefore);

    /// The images of all buttons, side by side.
    QZHBITMAP m_strip = nullptr;
    /// Where the strip begins among the images of the native control.
    int m_firstImage = 0;
    int m_nativeButtonCount = 0;
    qzToolBarToolBase* m_toolUnderPointer = nullptr;
};
