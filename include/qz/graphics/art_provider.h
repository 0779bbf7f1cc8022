#pragma once

#include <qz/graphics/bitmap.h>
#include <qz/graphics/icon.h>

class qzArtProviderCache;
class qzArtProvidersList;

// The kinds of place that ask for art.
constexpr char qzART_OTHER_C[] = "qzART_OTHER_C";
constexpr char qzART_MESSAGE_BOX_C[] = "qzART_MESSAGE_BOX_C";
constexpr char qzART_CMN_DIALOG_C[] = "qzART_CMN_DIALOG_C";
constexpr char qzART_HELP_BROWSER_C[] = "qzART_HELP_BROWSER_C";

// The art that the library supplies. An application's provider may answer ids of its own.
constexpr char qzART_ERROR[] = "qzART_ERROR";
constexpr char qzART_INFORMATION[] = "qzART_INFORMATION";
constexpr char qzART_WARNING[] = "qzART_WARNING";
constexpr char qzART_QUESTION[] = "qzART_QUESTION";
constexpr char qzART_HELP_SIDE_PANEL[] = "qzART_HELP_SIDE_PANEL";
constexpr char qzART_HELP_SETTINGS[] = "qzART_HELP_SETTINGS";
constexpr char qzART_HELP_BOOK[] = "qzART_HELP_BOOK";
constexpr char qzART_HELP_FOLDER[] = "qzART_HELP_FOLDER";
constexpr char qzART_HELP_PAGE[] = "qzART_HELP_PAGE";
constexpr char qzART_ADD_BOOKMARK[] = "qzART_ADD_BOOKMARK";
constexpr char qzART_DEL_BOOKMARK[] = "qzART_DEL_BOOKMARK";
constexpr char qzART_GO_BACK[] = "qzART_GO_BACK";
constexpr char qzART_GO_FORWARD[] = "qzART_GO_FORWARD";
constexpr char qzART_GO_UP[] = "qzART_GO_UP";
constexpr char qzART_GO_DOWN[] = "qzART_GO_DOWN";
constexpr char qzART_GO_TO_PARENT[] = "qzART_GO_TO_PARENT";
constexpr char qzART_GO_HOME[] = "qzART_GO_HOME";
constexpr char qzART_FILE_OPEN[] = "qzART_FILE_OPEN";
constexpr char qzART_PRINT[] = "qzART_PRINT";
constexpr char qzART_HELP[] = "qzART_HELP";
constexpr char qzART_TIP[] = "qzART_TIP";
constexpr char qzART_REPORT_VIEW[] = "qzART_REPORT_VIEW";
constexpr char qzART_LIST_VIEW[] = "qzART_LIST_VIEW";
constexpr char qzART_NEW_DIR[] = "qzART_NEW_DIR";
constexpr char qzART_FOLDER[] = "qzART_FOLDER";
constexpr char qzART_GO_DIR_UP[] = "qzART_GO_DIR_UP";
constexpr char qzART_EXECUTABLE_FILE[] = "qzART_EXECUTABLE_FILE";
constexpr char qzART_NORMAL_FILE[] = "qzART_NORMAL_FILE";
constexpr char qzART_TICK_MARK[] = "qzART_TICK_MARK";
constexpr char qzART_CROSS_MARK[] = "qzART_CROSS_MARK";

/// A source of stock bitmaps. Providers form a stack with the library's own at the bottom; the
/// first one from the top that has an image supplies it. Answers are cached, and so are misses.
class QZ_API qzArtProvider : public qzObject {
    QZ_CLASS(qzArtProvider)

public:
    /// The stack owns the provider from now on.
    static void PushProvider(qzArtProvider* provider);
    /// Deletes the top provider.
    static bool PopProvider();
    /// Deletes the provider, if it is on the stack.
    static bool RemoveProvider(qzArtProvider* provider);

    /// Scaled to `size` when one is given; invalid when no provider knows `id`. The bitmap is
    /// shared with the cache, so do not draw on it.
    static qzBitmap GetBitmap(const qzString& id, const qzString& client = qzART_OTHER_C,
                              const qzSize& size = qzDefaultSize);
    static qzIcon GetIcon(const qzString& id, const qzString& client = qzART_OTHER_C,
                          const qzSize& size = qzDefaultSize);

    /// Pushes the library's own provider. The library does this at start-up.
    static void InitStdProvider();
    static void CleanUpProviders();

protected:
    /// An invalid bitmap passes the question on to the next provider. `size` is only a hint.
    virtual qzBitmap CreateBitmap(const qzString& id, const qzString& client,
                                  const qzSize& size) = 0;

private:
    static qzArtProvidersList* sm_providers;
    static qzArtProviderCache* sm_cache;
};
