#include "dialogs/prompt_layout.h"

#include <qz/controls/static_line.h>
#include <qz/windowing/sizer.h>

qzSizer* qz::BeginPromptLayout(qzDialog& dialog, const qzString& message) {
    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(dialog.CreateTextSizer(message), 0, qzSF_ALL_BORDERS, kPromptMargin);
    dialog.SetSizer(column);
    return column;
}

void qz::EndPromptLayout(qzDialog& dialog, long buttons, qzWindow* focus) {
    qzSizer* column = dialog.GetSizer();
    column->Add(new qzStaticLine(&dialog), 0,
                qzSF_EXPAND | qzSF_LEFT_BORDER | qzSF_RIGHT_BORDER | qzSF_TOP_BORDER,
                kPromptMargin);
    column->Add(dialog.CreateButtonSizer(buttons), 0, qzSF_CENTRE | qzSF_ALL_BORDERS,
                kPromptMargin);
    column->SetSizeHints(&dialog);
    dialog.Centre();
    focus->SetFocus();
}
