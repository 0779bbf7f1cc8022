/*
 * Gives the controls on notebook pages the colour that the visual theme has for the body of a tab.
 * The notebook's own background stands in when there is no theme engine or the theme gives no
 * colour. The colour is then carried down the window tree, to the kinds of control named here.
 */
#include <qz/controls/notebook.h>

#include <qz/controls/bitmap_button.h>
#include <qz/controls/check_box.h>
#include <qz/controls/radio_box.h>
#include <qz/controls/radio_button.h>
#include <qz/controls/slider.h>
#include <qz/controls/static_box.h>
#include <qz/controls/static_line.h>
#include <qz/controls/static_text.h>
#include <qz/win32.h>
#include <qz/windowing/scrolled_window.h>
#include <qz/windowing/theme_engine.h>

#include <uxtheme.h>
#include <vssym32.h>

namespace {

constexpr int kNormalState = 1;

template <typename... Classes>
bool IsOneOf(const qzWindow* window) {
    return (qzDynamicCast<Classes>(window) || ...);
}

/// Invalid if the theme does not say.
qzColour ReadTabBodyColour(const qzUxThemeEngine& engine, HWND notebook) {
    const auto open = engine.GetFunction<decltype(::OpenThemeData)>("OpenThemeData");
    const auto getColour = engine.GetFunction<decltype(::GetThemeColor)>("GetThemeColor");
    const auto close = engine.GetFunction<decltype(::CloseThemeData)>("CloseThemeData");
    // All three functions must be there before the theme is opened, so that a handle once opened
    // can also be closed.
    const HTHEME theme = open && getColour && close ? open(notebook, L"TAB") : nullptr;
    if (!theme)
        return qzColour();

    COLORREF colour = 0;
    const HRESULT result = getColour(theme, TABP_BODY, kNormalState, TMT_FILLCOLORHINT, &colour);
    close(theme);
    return SUCCEEDED(result) ? qzColour::FromRGB(colour) : qzColour();
}

} // namespace

qzColour qzNotebookGetThemeBackgroundColour(qzNotebook* notebook) {
    const qzUxThemeEngine* engine = qzUxThemeEngine::Get();
    const qzColour themed = engine ? ReadTabBodyColour(*engine, notebook->GetHWND()) : qzColour();
    return themed.Ok() ? themed : notebook->GetBackgroundColour();
}

void qzNotebookApplyThemeBackground(qzNotebook* notebook, qzWindow* window,
                                    const qzColour& colour) {
    // A push button's own setter would have it drawn in the classic look.
    if (IsOneOf<qzButton>(window) && !IsOneOf<qzBitmapButton>(window))
        window->qzWindowBase::SetBackgroundColour(colour);
    else if (window != notebook &&
             IsOneOf<qzStaticText, qzStaticBox, qzStaticLine, qzRadioButton, qzRadioBox, qzCheckBox,
                     qzBitmapButton, qzSlider95, qzPanel, qzNotebook, qzScrolledWindow>(window))
        window->SetBackgroundColour(colour);

    // The walk goes on below a window that was itself passed over, so a label inside a plain
    // container is still coloured. Starting at the notebook leaves its own colour alone and
    // reaches its pages.
    for (qzWindow* child : window->GetChildren())
        qzNotebookApplyThemeBackground(notebook, child, colour);
}
