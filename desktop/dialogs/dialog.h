#pragma once
// A modal dialog of the desktop (an alert, the file selector): it draws itself into a box of
// the screen and takes the user's clicks and keys until it is answered. Hosts that drive the
// desktop find its controls by label to click them.
#include <string>
#include <vector>

#include "desktop/applications.h"
#include "desktop/geometry.h"
#include "desktop/screen/screen.h"

namespace desktop {

struct DialogControl {
    std::string label;
    Rect rect;
};

class Dialog {
  public:
    virtual ~Dialog() = default;
    virtual Rect area() const = 0;
    virtual void draw(Screen& screen) const = 0;
    // Takes one click or key; true once the dialog is answered.
    virtual bool handle(const InputEvent& event) = 0;
    virtual std::vector<DialogControl> controls() const = 0;
};

inline constexpr uint8_t KEY_BACKSPACE = 0x08, KEY_RETURN = 0x0D, KEY_ESCAPE = 0x1B;

}  // namespace desktop
