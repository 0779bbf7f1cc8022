#include <qz/core/app_base.h>
#include <qz/core/ids.h>
#include <qz/graphics/art_provider.h>

namespace {

#include "graphics/art/add_bookmark.xpm"
#include "graphics/art/cross_mark.xpm"
#include "graphics/art/del_bookmark.xpm"
#include "graphics/art/executable_file.xpm"
#include "graphics/art/file_open.xpm"
#include "graphics/art/folder.xpm"
#include "graphics/art/go_back.xpm"
#include "graphics/art/go_dir_up.xpm"
#include "graphics/art/go_down.xpm"
#include "graphics/art/go_forward.xpm"
#include "graphics/art/go_home.xpm"
#include "graphics/art/go_to_parent.xpm"
#include "graphics/art/go_up.xpm"
#include "graphics/art/help.xpm"
#include "graphics/art/help_book.xpm"
#include "graphics/art/help_folder.xpm"
#include "graphics/art/help_page.xpm"
#include "graphics/art/help_settings.xpm"
#include "graphics/art/help_side_panel.xpm"
#include "graphics/art/list_view.xpm"
#include "graphics/art/new_dir.xpm"
#include "graphics/art/normal_file.xpm"
#include "graphics/art/print.xpm"
#include "graphics/art/report_view.xpm"
#include "graphics/art/tick_mark.xpm"
#include "graphics/art/tip.xpm"

constexpr struct {
    const char* id;
    int style;
    const char* resource;
} kMessageIcons[] = {
    {qzART_ERROR, qzICON_ERROR, "qzICON_ERROR"},
    {qzART_INFORMATION, qzICON_INFORMATION, "qzICON_INFORMATION"},
    {qzART_WARNING, qzICON_WARNING, "qzICON_WARNING"},
    {qzART_QUESTION, qzICON_QUESTION, "qzICON_QUESTION"},
};

constexpr struct {
    const char* id;
    const char* const* xpm;
} kPictures[] = {
    {qzART_HELP_SIDE_PANEL, help_side_panel_xpm},
    {qzART_HELP_SETTINGS, help_settings_xpm},
    {qzART_HELP_BOOK, help_book_xpm},
    {qzART_HELP_FOLDER, help_folder_xpm},
    {qzART_HELP_PAGE, help_page_xpm},
    {qzART_ADD_BOOKMARK, add_bookmark_xpm},
    {qzART_DEL_BOOKMARK, del_bookmark_xpm},
    {qzART_GO_BACK, go_back_xpm},
    {qzART_GO_FORWARD, go_forward_xpm},
    {qzART_GO_UP, go_up_xpm},
    {qzART_GO_DOWN, go_down_xpm},
    {qzART_GO_TO_PARENT, go_to_parent_xpm},
    {qzART_GO_HOME, go_home_xpm},
    {qzART_FILE_OPEN, file_open_xpm},
    {qzART_PRINT, print_xpm},
    {qzART_HELP, help_xpm},
    {qzART_TIP, tip_xpm},
    {qzART_REPORT_VIEW, report_view_xpm},
    {qzART_LIST_VIEW, list_view_xpm},
    {qzART_NEW_DIR, new_dir_xpm},
    {qzART_FOLDER, folder_xpm},
    {qzART_GO_DIR_UP, go_dir_up_xpm},
    {qzART_EXECUTABLE_FILE, executable_file_xpm},
    {qzART_NORMAL_FILE, normal_file_xpm},
    {qzART_TICK_MARK, tick_mark_xpm},
    {qzART_CROSS_MARK, cross_mark_xpm},
};

qzIcon GetMessageIcon(const qzString& client, int style, const char* resource) {
    if (client == qzART_MESSAGE_BOX_C && qzTheApp) {
        const qzIcon icon = qzTheApp->GetStdIcon(style);
        if (icon.Ok())
            return icon;
    }
    return qzIcon(resource, qzBITMAP_TYPE_ICO_RESOURCE);
}

class qzDefaultArtProvider : public qzArtProvider {
protected:
    qzBitmap CreateBitmap(const qzString& id, const qzString& client, const qzSize&) override {
        for (const auto& icon : kMessageIcons) {
            if (id == icon.id)
                return qzBitmap(GetMessageIcon(client, icon.style, icon.resource));
        }
        for (const auto& picture : kPictures) {
            if (id == picture.id)
                return qzBitmap(picture.xpm);
        }
        return qzNullBitmap;
    }
};

} // namespace

void qzArtProvider::InitStdProvider() {
    PushProvider(new qzDefaultArtProvider);
}
