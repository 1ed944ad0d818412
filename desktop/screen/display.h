#pragma once
// Everything the user sees, as the desktop keeps it: the screen, the mouse pointer's form and
// hide count, the recorded box animations, a rubber-band outline being dragged and the modal
// dialog in progress. The Desktop owns one; its drawing services work on it.
#include <memory>
#include <optional>
#include <vector>

#include "desktop/dialogs/dialog.h"
#include "desktop/dialogs/file_source.h"
#include "desktop/screen/screen.h"

namespace desktop {

struct Pointer {
    // The forms by their service numbers 0-7; `other`: a form of the caller's own.
    enum class Form {
        arrow,
        text,
        busy,
        pointing_hand,
        flat_hand,
        thin_cross,
        thick_cross,
        outline_cross,
        other
    };
    Form form = Form::arrow;
    int hide_count = 0;  // hides nest: the pointer shows again when every hide is undone
    bool visible() const { return hide_count == 0; }
};

struct BoxAnimation {
    enum class Kind { grow, shrink };
    Kind kind = Kind::grow;
    Rect small, large;
    friend bool operator==(const BoxAnimation&, const BoxAnimation&) = default;
};

class Display {
  public:
    explicit Display(int planes) : screen_(planes) {}
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    Pointer pointer;
    std::vector<BoxAnimation> animations;
    std::optional<Rect> rubber_outline;  // drawn inverted while a rubber box is dragged
    // The modal dialog on screen and the service it answers, if any.
    std::unique_ptr<Dialog> dialog;
    int dialog_opcode = 0;
    std::optional<Screen::Saved> under_dialog;

    // The folder the file selector shows; none until a front-end or the DOS drive gives one.
    void set_file_source(std::unique_ptr<FileSource> source) { files_ = std::move(source); }
    FileSource* file_source() { return files_.get(); }

  private:
    Screen screen_;
    std::unique_ptr<FileSource> files_;
};

}  // namespace desktop
