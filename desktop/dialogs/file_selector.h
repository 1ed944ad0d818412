#pragma once
// The file selector: a modal dialog over one drive. It shows the directory-and-pattern line,
// a scrolling list of the folders and matching 8.3 files of that directory ("..", when there
// is a parent, goes up), the name line, OK and Cancel. A click on a file takes its name, a
// double click takes it and answers OK, a click on a folder opens it (the second click of a
// double click there is taken by the same folder, not by what then lies under the pointer);
// the directory always starts at the drive's root ("C:*.*" reads "C:\*.*"); typed characters edit
// the name line, Return answers OK, Escape empties the name. A click on the directory line
// edits it instead: Return there shows the typed directory and pattern, Escape keeps the old.
// Names the drive cannot show (names equal but for case, say) are named below the list with
// the reason, so nothing vanishes without a word. The results always fit the caller's buffers: a
// path of at most PATH_LENGTH characters and a name of at most NAME_LENGTH; a folder whose path
// would not fit is not opened.
#include <optional>
#include <string>
#include <vector>

#include "desktop/dialogs/dialog.h"
#include "desktop/dialogs/file_source.h"

namespace desktop {

class FileSelector : public Dialog {
  public:
    // The sizes of the buffers, terminators included.
    static constexpr std::size_t PATH_SIZE = 68, NAME_SIZE = 14;
    static constexpr std::size_t PATH_LENGTH = PATH_SIZE - 1, NAME_LENGTH = 12;
    static constexpr int LIST_LINES = 9;

    // `source` may be null (no drive): the list is then empty.
    FileSelector(FileSource* source, const std::string& path, const std::string& name);

    Rect area() const override;
    void draw(Screen& screen) const override;
    bool handle(const InputEvent& event) override;
    std::vector<DialogControl> controls() const override;

    bool answered_ok() const { return ok_; }
    std::string path() const;  // directory and pattern, as the caller gets it back
    const std::string& name() const { return name_; }
    const std::vector<FolderEntry>& entries() const { return entries_; }
    int first_shown() const { return scroll_; }
    // The lines below the list on what the folder hides, at most MAX_NOTES.
    const std::vector<std::string>& notes() const { return notes_; }
    static constexpr std::size_t MAX_NOTES = 3;
    // `text` in lines of at most `width` characters, broken at blanks, at most `most` lines.
    static std::vector<std::string> wrap(const std::string& text, std::size_t width,
                                         std::size_t most);

  private:
    void set_path(const std::string& path);
    void reload();
    void edit_path(uint8_t c);
    bool open_folder(const std::string& folder);
    void go_up();
    void type(uint8_t c);
    std::string directory() const;  // "C:\LETTERS\"
    Rect line_rect(int i) const;

    FileSource* source_;
    char drive_ = 'C';
    std::vector<std::string> folders_;
    std::string pattern_ = "*.*";
    std::string name_;
    std::vector<FolderEntry> entries_;
    std::vector<std::string> notes_;
    int scroll_ = 0;
    bool ok_ = false;
    bool editing_path_ = false;
    int moved_line_ = -1;  // the list line whose click last opened a folder or went up
    std::string path_edit_;
};

}  // namespace desktop
