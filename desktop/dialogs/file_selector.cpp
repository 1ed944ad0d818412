/*
 * Runs the file selector box: a path line, a name line, a scrolling list and two buttons. set_path
 * splits a path into drive, folders and pattern, and every change of folder ends in reload, which
 * rebuilds the list from the source. handle routes a key to the path or the name, depending on
 * editing_path_, and a click to whatever lies under it; draw and controls read the same state and
 * rectangles. Answering by Cancel also ends the dialog, so ok_ alone tells the two outcomes apart.
 */
#include "desktop/dialogs/file_selector.h"

#include <algorithm>
#include <cctype>

#include "desktop/font/system_font.h"
#include "machine/dos/dos_names.h"

namespace desktop {

namespace {

constexpr int W = 336, H = 300, LINE = GLYPH_HEIGHT;
// Centres the box at its base height; extra note lines extend it downwards only.
constexpr int16_t X0 = (SCREEN_WIDTH - W) / 2, Y0 = (SCREEN_HEIGHT - H) / 2;
// Notes on names the list hides go below it, in lines of NOTE_CHARS; the box grows for all
// but the first line.
constexpr int NOTE_Y = Y0 + 116 + FileSelector::LIST_LINES * LINE + 8;
// Leaves a margin of 16 pixels on each side.
constexpr std::size_t NOTE_CHARS = (W - 32) / GLYPH_WIDTH;
constexpr Rect PATH_LINE = {X0 + 16, Y0 + 52, W - 32, LINE + 4};
constexpr Rect NAME_LINE = {X0 + 112, Y0 + 84, 13 * 8 + 8, LINE + 4};
// The 4 pixels beyond the lines are the 2-pixel inset that line_rect applies at top and bottom.
constexpr Rect LIST = {X0 + 16, Y0 + 116, 16 * 8 + 8, FileSelector::LIST_LINES* LINE + 4};
// The arrows stand against the list's right edge: UP starts level with its top, and DOWN, 20 high
// and starting 16 above the last line's end, finishes level with its bottom.
constexpr Rect UP = {X0 + 16 + 16 * 8 + 8, Y0 + 116, 20, 20};
constexpr Rect DOWN = {X0 + 16 + 16 * 8 + 8, Y0 + 116 + FileSelector::LIST_LINES* LINE - 16, 20,
                       20};
constexpr Rect OK = {X0 + W - 112, Y0 + 150, 80, 24};
constexpr Rect CANCEL = {X0 + W - 112, Y0 + 190, 80, 24};

// Compared as a whole entry in handle to tell going up from opening a folder.
const FolderEntry PARENT = {"..", true};

}  // namespace

FileSelector::FileSelector(FileSource* source, const std::string& path, const std::string& name)
    : source_(source) {
    set_path(path);
    // Goes through type() so that a name from the caller meets the same rules as one from the
    // keyboard: upper case, no spaces, limited length.
    for (const char c : name.substr(0, NAME_LENGTH)) type(static_cast<uint8_t>(c));
}

// "C:\DOCS\*.TXT" becomes drive C, folder "DOCS" and pattern "*.TXT". Without a drive the source's
// own is taken, or C when there is no source.
void FileSelector::set_path(const std::string& path) {
    std::string p;
    for (const char c : path.substr(0, PATH_LENGTH))
        p += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    drive_ = source_ ? source_->drive() : 'C';
    if (p.size() >= 2 && p[1] == ':') {
        drive_ = p[0];
        p = p.substr(2);
    }
    // What follows the last backslash is the pattern, so "DOCS" alone is a pattern and not a
    // folder, while "DOCS\" opens the folder with "*.*".
    const auto last = p.find_last_of('\\');
    const std::string dirs = last == std::string::npos ? "" : p.substr(0, last);
    const std::string pattern = last == std::string::npos ? p : p.substr(last + 1);
    pattern_ = pattern.empty() ? "*.*" : pattern;
    folders_.clear();
    std::size_t at = 0;
    while (at < dirs.size()) {
        const auto bs = std::min(dirs.find('\\', at), dirs.size());
        // Empty pieces are skipped, which takes care of the leading backslash and of doubled ones.
        if (bs > at) folders_.push_back(dirs.substr(at, bs - at));
        at = bs + 1;
    }
    reload();
}

std::string FileSelector::directory() const {
    // The drive's current directory is always its root.
    std::string d = std::string(1, drive_) + ":\\";
    for (const auto& f : folders_) d += f + "\\";
    return d;
}

std::string FileSelector::path() const {
    return (directory() + pattern_).substr(0, PATH_LENGTH);
}

void FileSelector::reload() {
    entries_.clear();
    scroll_ = 0;
    // Added before the source is asked, so the user can go up even from a folder that cannot be
    // listed.
    if (!folders_.empty()) entries_.push_back(PARENT);
    if (!source_ || source_->drive() != drive_) return;
    const auto listed = source_->list(folders_);
    if (!listed) return;
    // The pattern filters files only; folders stay listed so that the user can still move through
    // them.
    for (const auto& e : *listed)
        if (e.folder || machine::dos::name_matches(pattern_, e.name)) entries_.push_back(e);
    std::string hidden;
    for (const auto& line : source_->hidden(folders_))
        hidden += (hidden.empty() ? "" : "; ") + line;
    notes_ = wrap(hidden, NOTE_CHARS, MAX_NOTES);
}

// Breaks at spaces where it can. With width 5, "ab cdef" gives "ab" and "cdef"; a word longer than
// the width is split.
std::vector<std::string> FileSelector::wrap(const std::string& text, std::size_t width,
                                            std::size_t most) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        if (lines.size() == most) {  // more than fits: the last line says so
            lines.back() = lines.back().substr(0, width - 3) + "...";
            break;
        }
        std::size_t end = std::min(text.size(), at + width);
        if (end < text.size()) {
            // The search includes position `end` itself, so a word that exactly fills the width
            // stays on its line. A space must lie beyond `at`, or the line would be empty and the
            // loop would not advance.
            const std::size_t space = text.rfind(' ', end);
            if (space != std::string::npos && space > at) end = space;
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    return lines;
}

bool FileSelector::open_folder(const std::string& folder) {
    // Refuses a folder whose full path would be cut by path(). From "C:\" with "*.*", opening
    // "DOCS" needs 3 + 4 + 1 + 3 = 11 characters, the length of "C:\DOCS\*.*".
    if (directory().size() + folder.size() + 1 + pattern_.size() > PATH_LENGTH) return false;
    folders_.push_back(folder);
    reload();
    return true;
}

void FileSelector::go_up() {
    if (folders_.empty()) return;
    folders_.pop_back();
    reload();
}

// Other control characters, spaces and anything from 0x7f up are ignored, as is typing past
// NAME_LENGTH.
void FileSelector::type(uint8_t c) {
    if (c == KEY_BACKSPACE) {
        if (!name_.empty()) name_.pop_back();
    } else if (c == KEY_ESCAPE) {
        name_.clear();
    } else if (c > ' ' && c < 0x7f && name_.size() < NAME_LENGTH) {
        name_ += static_cast<char>(std::toupper(c));
    }
}

Rect FileSelector::area() const {
    // The base height already has room for the first note, so three notes add two lines.
    // feed_dialog compares this area with the saved one to restore what a changed box uncovers.
    const int more = std::max(0, static_cast<int>(notes_.size()) - 1) * LINE;
    return {X0, Y0, W, static_cast<int16_t>(H + more)};
}

Rect FileSelector::line_rect(int i) const {
    return {static_cast<int16_t>(LIST.x + 2), static_cast<int16_t>(LIST.y + 2 + i * LINE),
            static_cast<int16_t>(LIST.w - 4), LINE};
}

// Works on a separate copy, path_edit_; the folders and pattern change only when Return hands it
// to set_path.
void FileSelector::edit_path(uint8_t c) {
    if (c == KEY_RETURN) {
        set_path(path_edit_);
        editing_path_ = false;
    } else if (c == KEY_ESCAPE) {
        editing_path_ = false;
    } else if (c == KEY_BACKSPACE) {
        if (!path_edit_.empty()) path_edit_.pop_back();
    } else if (c > ' ' && c < 0x7f && path_edit_.size() < PATH_LENGTH) {
        path_edit_ += static_cast<char>(std::toupper(c));
    }
}

bool FileSelector::handle(const InputEvent& event) {
    // The second click of a double click that opened a folder belongs to that folder, not to
    // what its line shows now.
    const bool second_click = event.kind != InputEvent::Kind::key && moved_line_ >= 0 &&
                              event.clicks >= 2 &&
                              line_rect(moved_line_).contains(event.x, event.y);
    // Cleared on every event, so it guards only against the one that directly follows the move.
    moved_line_ = -1;
    if (second_click) return false;
    if (event.kind == InputEvent::Kind::key) {
        const uint8_t c = static_cast<uint8_t>(event.key & 0xff);
        // While the path is edited, Return applies it and does not answer the dialog.
        if (editing_path_) {
            edit_path(c);
            return false;
        }
        if (c == KEY_RETURN) return ok_ = true;
        type(c);
        return false;
    }
    const int x = event.x, y = event.y;
    if (PATH_LINE.contains(x, y)) {
        editing_path_ = true;
        path_edit_ = path();
        return false;
    }
    // Leaves the path edit without applying it.
    if (NAME_LINE.contains(x, y)) editing_path_ = false;
    if (OK.contains(x, y)) return ok_ = true;
    if (CANCEL.contains(x, y)) return true;
    // The furthest scroll still fills the list: with LIST_LINES + 3 entries it is 3, and with
    // LIST_LINES or fewer it is 0.
    const int most = std::max(0, static_cast<int>(entries_.size()) - LIST_LINES);
    if (UP.contains(x, y)) scroll_ = std::max(0, scroll_ - 1);
    if (DOWN.contains(x, y)) scroll_ = std::min(most, scroll_ + 1);
    for (int i = 0; i < LIST_LINES; ++i) {
        const int k = scroll_ + i;
        if (!line_rect(i).contains(x, y) || k >= static_cast<int>(entries_.size())) continue;
        // A copy, not a reference: go_up and open_folder reload entries_, which would destroy the
        // entry while it is in use.
        const FolderEntry e = entries_[k];
        if (e == PARENT) {
            go_up();
            moved_line_ = i;
        } else if (e.folder) {
            // A refused folder leaves the list as it was, so no following click needs to be
            // swallowed.
            if (open_folder(e.name)) moved_line_ = i;
        } else {
            name_ = e.name.substr(0, NAME_LENGTH);
            // A double click on a file both selects and accepts it; a single click only fills in
            // the name.
            if (event.clicks >= 2) return ok_ = true;
        }
        break;
    }
    return false;
}

void FileSelector::draw(Screen& screen) const {
    const Rect box = area();
    Painter p(screen, box);
    p.fill(box, WHITE);
    p.frame(box, 1, BLACK);
    p.frame({X0 + 3, Y0 + 3, W - 6, static_cast<int16_t>(box.h - 6)}, 2, BLACK);
    for (std::size_t i = 0; i < notes_.size(); ++i)
        p.text(X0 + 16, NOTE_Y + static_cast<int>(i) * LINE, notes_[i], BLACK);
    p.text(X0 + (W - 13 * 8) / 2, Y0 + 12, "Select a file", BLACK);
    p.text(X0 + 16, Y0 + 34, "Directory:", BLACK);
    p.frame(PATH_LINE, 1, BLACK);
    // The end of a long path stays in view, where it is typed.
    const std::string shown = editing_path_ ? path_edit_ + "_" : path();
    // The line is 336 - 32 = 304 wide, so (304 - 8) / 8 = 37 characters fit, and a text of 40
    // loses its first 3.
    const std::size_t fits = (PATH_LINE.w - 8) / 8;
    p.text(PATH_LINE.x + 4, PATH_LINE.y + 2,
           shown.size() > fits ? shown.substr(shown.size() - fits) : shown, BLACK);
    p.text(X0 + 16, NAME_LINE.y + 2, "Selection:", BLACK);
    p.frame(NAME_LINE, 1, BLACK);
    // The underscore marks where keys go, so it shows in either the path or the name, not both.
    p.text(NAME_LINE.x + 4, NAME_LINE.y + 2, editing_path_ ? name_ : name_ + "_", BLACK);
    p.frame(LIST, 1, BLACK);
    for (int i = 0; i < LIST_LINES; ++i) {
        const int k = scroll_ + i;
        if (k >= static_cast<int>(entries_.size())) break;
        const FolderEntry& e = entries_[k];
        const Rect r = line_rect(i);
        p.text(r.x + 4, r.y, (e.folder ? "\\" : " ") + e.name, BLACK);
        // Marks the file whose name equals the selection, whether it was clicked or typed in full.
        // It comes after the text because it inverts what is already drawn.
        if (!e.folder && e.name == name_) p.invert(r);
    }
    for (const Rect& r : {UP, DOWN}) p.frame(r, 1, BLACK);
    p.glyph(UP.x + 6, UP.y + 2, '^', BLACK);
    p.glyph(DOWN.x + 6, DOWN.y + 2, 'v', BLACK);
    p.fill(OK, WHITE);
    p.frame(OK, 3, BLACK);
    // Centred for 8-pixel characters in an 80-pixel button: (80 - 16) / 2 = 32 here and (80 - 48)
    // / 2 = 16 for "Cancel".
    p.text(OK.x + 32, OK.y + 4, "OK", BLACK);
    p.frame(CANCEL, 1, BLACK);
    p.text(CANCEL.x + 16, CANCEL.y + 4, "Cancel", BLACK);
}

// Only the entries in view are offered, under their bare names without the backslash drawn before
// folders. Scrolling or changing folder makes an earlier answer out of date.
std::vector<DialogControl> FileSelector::controls() const {
    std::vector<DialogControl> out = {
        {"OK", OK},  {"Cancel", CANCEL},       {"^", UP},
        {"v", DOWN}, {"Directory", PATH_LINE}, {"Selection", NAME_LINE}};
    for (int i = 0; i < LIST_LINES; ++i) {
        const int k = scroll_ + i;
        if (k < static_cast<int>(entries_.size())) out.push_back({entries_[k].name, line_rect(i)});
    }
    return out;
}

}  // namespace desktop
