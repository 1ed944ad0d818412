#pragma once
// Alerts. The text has three bracketed fields, "[icon][line|line][button|button]": an icon
// number (0 none, 1 note, 2 question, 3 stop), up to five lines and up to three buttons. A
// malformed text is shown as well as it can be: missing fields are empty, extra lines and
// buttons are dropped, and an alert without buttons gets an "OK" so it can always be answered.
// The dialog is a box centred on the screen; the default button has a heavier frame and is
// chosen by Return; Escape chooses the Cancel button, or the only button there is.
#include <string>
#include <vector>

#include "desktop/dialogs/dialog.h"

namespace desktop {

inline constexpr int ALERT_MAX_LINES = 5, ALERT_MAX_BUTTONS = 3;
inline constexpr std::size_t ALERT_MAX_LINE = 40, ALERT_MAX_BUTTON = 20;

struct AlertText {
    int icon = 0;
    std::vector<std::string> lines;
    std::vector<std::string> buttons;
    std::vector<std::string> problems;  // what was malformed
};

AlertText parse_alert(const std::string& text);

class Alert : public Dialog {
  public:
    Alert(AlertText text, int default_button);
    Rect area() const override { return area_; }
    void draw(Screen& screen) const override;
    bool handle(const InputEvent& event) override;
    std::vector<DialogControl> controls() const override;
    int chosen() const { return chosen_; }  // 1-based, 0 while open
    const AlertText& text() const { return text_; }

  private:
    Rect button_rect(int index) const;
    int cancel_button() const;  // 1-based; 0: Escape answers nothing

    AlertText text_;
    int default_button_;
    int chosen_ = 0;
    Rect area_;
    int button_width_ = 0;
};

}  // namespace desktop
