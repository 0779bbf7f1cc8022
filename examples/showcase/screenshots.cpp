/*
 * Steps the frame through the pages whose titles match, lets each one finish painting, and writes
 * what the window shows to a PNG file. SaveScreenshots runs the loop, and the helpers above it
 * name the file, wait for the page and copy the pixels. The order matters: a capture before
 * LetPaint could catch a half-drawn page.
 */
#include "screenshots.h"

#include <qz/streams/file_functions.h>
#include <qz/win32.h>

#include <cctype>
#include <cstdio>

namespace showcase {

namespace {

/// Enough for a page to settle, and a bound for one that always wants more idle time.
constexpr int kSettlingRounds = 5;

/// "Frames and dialogs" becomes "frames_and_dialogs.png".
qzString FileNameFor(const Page& page) {
    qzString name;
    for (const char* next = page.title; *next; ++next) {
        // std::isalnum is undefined for negative values, which a plain char may hold.
        const auto character = static_cast<unsigned char>(*next);
        if (std::isalnum(character))
            name += static_cast<char>(std::tolower(character));
        else if (!name.IsEmpty() && name.Last() != '_')
            name += '_';
    }
    return name + ".png";
}

// Posted events can cause idle work and the reverse, hence several rounds of both. The final call
// paints at once whatever is still marked as out of date, child windows included.
void LetPaint(qzWindow& window) {
    for (int round = 0; round < kSettlingRounds; ++round) {
        qzYield();
        qzTheApp->ProcessIdle();
    }
    ::RedrawWindow(window.GetHWND(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

qzImage Capture(qzWindow& window) {
    const qzSize size = window.GetSize();
    const qzBitmap picture(size.width, size.height);
    // A window dc covers the title bar and borders too, which matches GetSize().
    qzWindowDC source(&window);
    qzMemoryDC target;
    target.SelectObject(picture);
    target.Blit(0, 0, size.width, size.height, &source, 0, 0);
    target.SelectObject(qzNullBitmap);
    return picture.ConvertToImage();
}

} // namespace

bool SaveScreenshots(MainFrame& frame, const qzString& folder, const qzString& titlePart) {
    if (!qzPathExists(folder.c_str()))
        qzMkdir(folder);

    int saved = 0;
    // The index serves both GetPages() and ShowPage(), so the two must count pages alike.
    for (size_t i = 0; i < GetPages().size(); ++i) {
        const Page& page = *GetPages()[i];
        if (qzString(page.title).Lower().Find(titlePart.Lower().c_str()) == qzNOT_FOUND)
            continue;

        frame.ShowPage(i);
        LetPaint(frame);
        const qzString path = folder + "/" + FileNameFor(page);
        // Stops at the first file that fails; pictures already written stay in the folder.
        if (!Capture(frame).SaveFile(path, qzBITMAP_TYPE_PNG)) {
            std::fprintf(stderr, "Cannot write %s\n", path.c_str());
            return false;
        }
        ++saved;
    }

    if (saved == 0)
        std::fprintf(stderr, "No page has \"%s\" in its title\n", titlePart.c_str());
    return saved > 0;
}

} // namespace showcase
