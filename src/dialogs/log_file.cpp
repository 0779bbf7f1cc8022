/*
 * Lets the user choose a file, asks whether to append to one that exists, and writes the lines to
 * it, where an empty name stands for both cancelling and failure.
 */
#include "dialogs/log_file.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/dialogs/file_dialog.h>
#include <qz/streams/text_file.h>
#include <qz/windowing/message_dialog.h>

namespace {

int AskWhetherToAppend(const qzString& name) {
    const qzString question = qzString::Format(
        qzTranslate("Append log to file '%s' (choosing [No] will overwrite it)?"), name.c_str());
    return qzMessageBox(question, qzTranslate("Question"), qzYES_NO | qzCANCEL | qzICON_QUESTION);
}

/// The chosen name, or an empty one if the user cancels. The file stays closed if opening fails.
qzString AskAndOpenLogFile(qzFile& file) {
    const qzString name = qzSaveFileSelector("log", "txt", "log.txt");
    if (name.IsEmpty())
        return {};

    if (!qzFile::Exists(name)) {
        file.Create(name);
        return name;
    }
    switch (AskWhetherToAppend(name)) {
    case qzCANCEL: return {};
    case qzYES: file.Open(name, qzFile::OPEN_APPEND); break;
    // The answer No comes here and replaces the old contents.
    default: file.Create(name, /*overwrite=*/true);
    }
    return name;
}

// Stops at the first line that can't be written, which leaves the earlier ones in the file.
bool WriteLines(qzFile& file, const qzArrayString& lines) {
    for (const qzString& line : lines) {
        if (!file.Write(line + qzTextBuffer::GetEOL()))
            return false;
    }
    return true;
}

} // namespace

qzString qz::SaveLogLines(const qzArrayString& lines) {
    qzFile file;
    const qzString name = AskAndOpenLogFile(file);
    // An empty name means that the user cancelled, which is no error. Otherwise opening, writing
    // and closing must all succeed, or the message below is logged.
    if (name.IsEmpty() || (file.IsOpened() && WriteLines(file, lines) && file.Close()))
        return name;

    qzLogError("%s", qzTranslate("Can't save log contents to file."));
    return {};
}
