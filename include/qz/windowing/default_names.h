/// \file
/// The names, captions and formats that constructors take when the caller gives none.
#pragma once

#include <qz/core/defs.h>

// Declares constant pointers to narrow strings, so that default arguments such as those of
// qzDialog can share one text. A const object at namespace scope has internal linkage in C++
// unless it is declared extern, so the source that defines these must see this header or repeat
// the extern, or users will not link.
extern QZ_API const char* const qzControlNameStr;
extern QZ_API const char* const qzButtonNameStr;
extern QZ_API const char* const qzCanvasNameStr;
extern QZ_API const char* const qzCheckBoxNameStr;
extern QZ_API const char* const qzChoiceNameStr;
extern QZ_API const char* const qzComboBoxNameStr;
// The constructor of qzDialog and its Create() both default to this, so one-step and two-step
// creation give the same name. Each call that omits the name converts the pointer to a temporary
// qzString.
extern QZ_API const char* const qzDialogNameStr;
extern QZ_API const char* const qzFrameNameStr;
extern QZ_API const char* const qzGaugeNameStr;
extern QZ_API const char* const qzStaticBoxNameStr;
extern QZ_API const char* const qzListBoxNameStr;
extern QZ_API const char* const qzStaticTextNameStr;
extern QZ_API const char* const qzStaticBitmapNameStr;
extern QZ_API const char* const qzMultiTextNameStr;
extern QZ_API const char* const qzPanelNameStr;
extern QZ_API const char* const qzRadioBoxNameStr;
extern QZ_API const char* const qzRadioButtonNameStr;
extern QZ_API const char* const qzBitmapRadioButtonNameStr;
extern QZ_API const char* const qzScrollBarNameStr;
extern QZ_API const char* const qzSliderNameStr;
extern QZ_API const char* const qzStaticNameStr;
extern QZ_API const char* const qzTextCtrlWindowNameStr;
extern QZ_API const char* const qzTextCtrlNameStr;
extern QZ_API const char* const qzVirtListBoxNameStr;
extern QZ_API const char* const qzButtonBarNameStr;
extern QZ_API const char* const qzEnhDialogNameStr;
extern QZ_API const char* const qzToolBarNameStr;
extern QZ_API const char* const qzStatusLineNameStr;
extern QZ_API const char* const qzGetTextFromUserPromptStr;
extern QZ_API const char* const qzMessageBoxCaptionStr;
extern QZ_API const char* const qzFileSelectorPromptStr;
extern QZ_API const char* const qzFileSelectorDefaultWildcardStr;
extern QZ_API const char* const qzTreeCtrlNameStr;
extern QZ_API const char* const qzDirDialogNameStr;
extern QZ_API const char* const qzDirDialogDefaultFolderStr;
// Where such a pointer serves as a format, the compiler sees no literal to check the arguments
// against, so a changed text must be matched with its callers by hand.
extern QZ_API const char* const qzFloatToStringStr;
extern QZ_API const char* const qzDoubleToStringStr;
extern QZ_API const char* const qzUserResourceStr;
