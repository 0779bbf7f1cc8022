/// \file
/// The everyday classes in one include. Specialised ones have headers of their own.
#pragma once

#include <qz/core/array.h>
#include <qz/core/event.h>
#include <qz/core/geometry.h>
#include <qz/core/ids.h>
#include <qz/core/list.h>
#include <qz/core/log.h>
#include <qz/core/string.h>
#include <qz/core/string_array.h>
#include <qz/core/translate.h>

#include <qz/system/timer.h>
#include <qz/system/utils.h>

#include <qz/images/image.h>

#include <qz/graphics/art_provider.h>
#include <qz/graphics/bitmap.h>
#include <qz/graphics/brush.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/cursor.h>
#include <qz/graphics/dc.h>
#include <qz/graphics/font.h>
#include <qz/graphics/icon.h>
#include <qz/graphics/memory_dc.h>
#include <qz/graphics/pen.h>
#include <qz/graphics/stock.h>
#include <qz/graphics/window_dc.h>

#include <qz/windowing/app.h>
#include <qz/windowing/clipboard.h>
#include <qz/windowing/dialog.h>
#include <qz/windowing/drag_drop.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/mdi.h>
#include <qz/windowing/menu.h>
#include <qz/windowing/message_dialog.h>
#include <qz/windowing/panel.h>
#include <qz/windowing/popup_window.h>
#include <qz/windowing/scrolled_window.h>
#include <qz/windowing/sizer.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/window.h>
#include <qz/windowing/window_utils.h>

#include <qz/controls/bitmap_button.h>
#include <qz/controls/button.h>
#include <qz/controls/check_box.h>
#include <qz/controls/check_list_box.h>
#include <qz/controls/choice.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/gauge.h>
#include <qz/controls/generic_validator.h>
#include <qz/controls/list_box.h>
#include <qz/controls/list_ctrl.h>
#include <qz/controls/notebook.h>
#include <qz/controls/notebook_sizer.h>
#include <qz/controls/radio_box.h>
#include <qz/controls/radio_button.h>
#include <qz/controls/scroll_bar.h>
#include <qz/controls/slider.h>
#include <qz/controls/spin_button.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/static_bitmap.h>
#include <qz/controls/static_box.h>
#include <qz/controls/static_line.h>
#include <qz/controls/static_text.h>
#include <qz/controls/status_bar.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/text_validator.h>
#include <qz/controls/toggle_button.h>

#include <qz/controls/tool_bar.h>
#include <qz/controls/tree_ctrl.h>
#include <qz/dialogs/choice_dialog.h>
#include <qz/dialogs/colour_dialog.h>
#include <qz/dialogs/dir_dialog.h>
#include <qz/dialogs/file_dialog.h>
#include <qz/dialogs/font_dialog.h>
#include <qz/dialogs/log_gui.h>
#include <qz/dialogs/number_dialog.h>
#include <qz/dialogs/progress_dialog.h>
#include <qz/dialogs/text_dialog.h>

#include <qz/generic/splitter_window.h>
