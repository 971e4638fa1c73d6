/*
 * Takes script texts out to files, lets an external program change them, and brings the results
 * back into the caller's strings. Edit checks the file names first, so a refused request has
 * touched no disk; then it writes the files, blocks until the program ends, reads them back and
 * deletes what it wrote. The helpers report success by their return value, and a text is replaced
 * after a complete read, so a failed step leaves the caller's string as it was.
 */
#include "editor/OutsideScriptEditor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/GameApplication.h"
#include "core/Logger.h"
#include "platform/TextEditor.h"

namespace fs = std::filesystem;

namespace {

void Report(const std::string& message) { QVX::GetLog().WriteError("Outside script editing: " + message); }

// Errors are dropped: a scratch file that is gone already or still held must not change the
// outcome of an edit.
void RemoveAll(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        std::error_code ignored;
        fs::remove(file, ignored);
    }
}

bool WriteWhole(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a full disk may show up here; the state is tested after it
    // for that reason.
    out.close();
    return !out.fail();
}

bool ReadWhole(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // Read into a local first: a read that breaks off must not leave half a script in the caller's
    // string.
    std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    text = std::move(read);
    return true;
}

}  // namespace

std::string COutsideScriptEditor::ScratchFolder() {
    // Without an application, or with an empty resource folder, the current directory takes its
    // place.
    const std::string resources = QVX::g_pApplication ? QVX::g_pApplication->GetScreen().GetResourceFolderUtf8() : "";
    // The folder may end in '/': going up through ".." names its parent either way.
    const fs::path base = fs::absolute(resources.empty() ? fs::path(".") : fs::path(resources));
    return ((base / "..").lexically_normal() / "Tools" / "notepad" / "tmp").string() + "/";
}

bool COutsideScriptEditor::Edit(const std::vector<SScript>& scripts, const std::vector<std::string>& commandOrder) {
    if (scripts.empty()) return false;
    const fs::path folder = ScratchFolder();
    std::vector<fs::path> paths;
    for (const SScript& script : scripts) {
        // A name with a folder part, such as "sub/a.lua", differs from its own filename() and is
        // refused.
        if (!script.text || script.fileName.empty() || fs::path(script.fileName).filename() != script.fileName) {
            Report("no script text or a bad file name '" + script.fileName + "'; nothing was edited");
            return false;
        }
        // Two scripts of one name would share a file, and the second text would overwrite the
        // first.
        for (const fs::path& earlier : paths)
            if (earlier.filename() == script.fileName) {
                Report("the file '" + script.fileName + "' is named twice; nothing was edited");
                return false;
            }
        paths.push_back(folder / script.fileName);
    }
    // The command names the files in an order of its own; without one, the scripts' order.
    std::vector<std::string> command;
    for (const std::string& name : commandOrder) {
        bool known = false;
        for (const SScript& script : scripts) known |= script.fileName == name;
        if (!known) {
            Report("the command names '" + name + "', which is not a script of this edit; nothing was edited");
            return false;
        }
        command.push_back((folder / name).string());
    }
    if (commandOrder.empty())
        for (const fs::path& path : paths) command.push_back(path.string());

    std::error_code made;
    // A failure here does not stop the edit; it shows when the first file cannot be written, and
    // its message is added to that report.
    fs::create_directories(folder, made);
    std::vector<fs::path> written;
    for (size_t i = 0; i < scripts.size(); ++i) {
        // A file left by an earlier edit must never be read back as this one's.
        if (!WriteWhole(paths[i], *scripts[i].text)) {
            Report("cannot write " + paths[i].string() + (made ? " (" + made.message() + ")" : std::string()) +
                   "; the editor is not started and the scripts stay as they were");
            RemoveAll(written);
            return false;
        }
        written.push_back(paths[i]);
    }

    std::string error;
    const bool edited = QVX::platform::EditFilesAndWait(command, error);
    if (!edited) {
        Report(error + "; the scripts stay as they were");
    } else {
        for (size_t i = 0; i < scripts.size(); ++i)
            if (!ReadWhole(paths[i], *scripts[i].text))
                Report("cannot read back " + paths[i].string() + "; its script stays as it was");
    }
    RemoveAll(written);
    // The tool had the screen.
    if (QVX::g_pApplication) QVX::g_pApplication->RaiseWindow();
    return edited;
}
