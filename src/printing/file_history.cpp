/*
 * Keeps a list of recently used files, newest first, and mirrors it in any number of attached
 * menus. The position in m_files ties everything together: index 0 is the menu item
 * qzID_RECENT_FILE_FIRST, the label number 1 and the configuration key file1. Adding or removing a
 * file therefore changes the list and the menus in step, and relabels the items whose files have
 * moved. Load() and Save() carry the list to and from the configuration, and menus attached with
 * UseMenu() get their items from AddFilesToMenu().
 */
#include <qz/printing/file_history.h>

#include <qz/core/translate.h>
#include <qz/streams/file_functions.h>
#include <qz/system/config.h>
#include <qz/windowing/menu.h>

#include <algorithm>

namespace {

qzString MakeKey(int index) {
    return qzString::Format("file%d", index + 1);
}

qzString MakeLabel(int index, qzString text) {
    // At index 0, R&D.txt becomes "&1 R&&D.txt": the digit is the mnemonic and the name shows a
    // single ampersand.
    text.Replace("&", "&&"); // or it would mark a mnemonic
    return qzString::Format("&%d %s", index + 1, text.c_str());
}

qzString GetDirectory(const qzString& path) {
    qzString directory;
    qzSplitPath(path.c_str(), &directory, nullptr, nullptr);
    return directory;
}

qzString GetNameAndExtension(const qzString& path) {
    qzString name, extension;
    qzSplitPath(path.c_str(), nullptr, &name, &extension);
    return extension.IsEmpty() ? name : name + '.' + extension;
}

void AppendSeparator(qzMenu& menu) {
    if (menu.GetMenuItemCount() != 0)
        menu.AppendSeparator();
}

void RemoveFinalSeparator(qzMenu& menu) {
    const auto* last = menu.GetMenuItems().GetLast();
    if (last && last->GetData()->IsSeparator())
        menu.Delete(last->GetData());
}

/// A path may hold what looks like the name of a variable.
qzString ReadUnexpanded(qzConfigBase& config, const qzString& key) {
    // The caller's setting is put back after the read, because the configuration object is shared
    // with other code.
    const bool wasExpanding = config.IsExpandingEnvVars();
    config.SetExpandEnvVars(false);
    qzString value;
    config.Read(key, &value);
    config.SetExpandEnvVars(wasExpanding);
    return value;
}

} // namespace

QZ_DYNAMIC_CLASS(qzFileHistory, qzObject)

void qzFileHistory::AddFileToHistory(const qzString& file) {
    if (m_maxFiles <= 0)
        return;
    // Windows names files without regard to case: the spelling used last is the one kept.
    for (int index = CountFiles() - 1; index >= 0; --index) {
        // Going from the end to the front, a removal shifts only entries that have been checked
        // already.
        if (m_files[index].IsSameAs(file, false))
            RemoveFileFromHistory(index);
    }
    // The oldest file makes room for the new one.
    if (CountFiles() == m_maxFiles)
        RemoveFileFromHistory(m_maxFiles - 1);

    for (qzMenu* menu : m_menus) {
        // The list is still empty here only if this is its first file, so the separator is added
        // once, ahead of the whole group.
        if (m_files.empty())
            AppendSeparator(*menu);
        // The text is a placeholder: the new item comes last but the new file goes first, so
        // ShortenLabels() rewrites all the labels below.
        menu->Append(qzID_RECENT_FILE_FIRST + CountFiles(), qzTranslate("[EMPTY]"));
    }
    m_files.insert(m_files.begin(), file);
    ShortenLabels();
}

/// The files that lie beside the newest one are shown without their directory.
void qzFileHistory::ShortenLabels() {
    const qzString directory = GetDirectory(m_files.front());
    for (int index = 0; index < CountFiles(); ++index) {
        const qzString& file = m_files[index];
        SetLabel(index,
                 GetDirectory(file).IsSameAs(directory, false) ? GetNameAndExtension(file) : file);
    }
}

void qzFileHistory::SetLabel(int index, const qzString& text) {
    for (qzMenu* menu : m_menus)
        menu->SetLabel(qzID_RECENT_FILE_FIRST + index, MakeLabel(index, text));
}

void qzFileHistory::RemoveFileFromHistory(int index) {
    if (index < 0 || index >= CountFiles())
        return;
    m_files.erase(m_files.begin() + index);
    // The files behind the gap move up by one while the items stay. Removing index 1 of A, B, C
    // relabels item 1 as C, and the loop below deletes item 2, now surplus.
    for (int moved = index; moved < CountFiles(); ++moved)
        SetLabel(moved, m_files[moved]);

    for (qzMenu* menu : m_menus) {
        menu->Delete(qzID_RECENT_FILE_FIRST + CountFiles());
        if (m_files.empty())
            RemoveFinalSeparator(*menu);
    }
}

void qzFileHistory::UseMenu(qzMenu* menu) {
    // Null and repeated menus are ignored. Attaching adds no items for files already listed;
    // AddFilesToMenu() does that.
    if (menu && std::find(m_menus.begin(), m_menus.end(), menu) == m_menus.end())
        m_menus.push_back(menu);
}

void qzFileHistory::RemoveMenu(qzMenu* menu) {
    m_menus.erase(std::remove(m_menus.begin(), m_menus.end(), menu), m_menus.end());
}

void qzFileHistory::Load(qzConfigBase& config) {
    // Emptying the list this way also takes the old items out of the menus.
    while (!m_files.empty())
        qzFileHistory::RemoveFileFromHistory(CountFiles() - 1);

    while (CountFiles() < m_maxFiles) {
        const qzString file = ReadUnexpanded(config, MakeKey(CountFiles()));
        if (file.IsEmpty())
            break;
        m_files.push_back(file);
    }
    AddFilesToMenu();
}

void qzFileHistory::Save(qzConfigBase& config) {
    for (int index = 0; index < CountFiles(); ++index)
        config.Write(MakeKey(index), m_files[index]);

    for (int index = CountFiles();; ++index) {
        // Clears keys left by a longer list, which Load() would read back. With 3 files and a
        // maximum of 9, file4 to file9 are checked even across gaps, and the search ends at the
        // first key missing from file10 on.
        if (config.HasEntry(MakeKey(index)))
            config.DeleteEntry(MakeKey(index), false);
        else if (index >= m_maxFiles)
            break;
    }
}

void qzFileHistory::AddFilesToMenu() {
    for (qzMenu* menu : m_menus)
        qzFileHistory::AddFilesToMenu(menu);
}

// A menu that lists the files already, as one in use does after Load(), is brought up to date
// instead of getting them a second time.
void qzFileHistory::AddFilesToMenu(qzMenu* menu) {
    if (m_files.empty())
        return;
    if (!menu->FindItem(qzID_RECENT_FILE_FIRST))
        AppendSeparator(*menu);
    for (int index = 0; index < CountFiles(); ++index) {
        const int id = qzID_RECENT_FILE_FIRST + index;
        const qzString label = MakeLabel(index, m_files[index]);
        if (menu->FindItem(id))
            menu->SetLabel(id, label);
        else
            menu->Append(id, label);
    }
}

qzString qzFileHistory::GetHistoryFile(int index) const {
    return index >= 0 && index < CountFiles() ? m_files[index] : qzString();
}
