#pragma once
// The question the window asks before a close while print jobs are queued (a quit keeps them
// for the next start, but the user may rather wait for them). The window draws it
// itself over the desktop's picture, so it can never hide behind the window, and the desktop
// goes on while it is up (printing, the Clock, zol print). While it is up it takes the user's
// keys and clicks: Enter, "y" or a click on "Quit now" quits; Escape, "n" or "Cancel" goes
// back to the desktop. It sits in screen pixels (640x400), as the desktop's own dialogs do.
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

#include "desktop/geometry.h"

namespace sdl {

// What closing the window asks while `jobs` print jobs are queued; empty when it need not ask.
std::string quit_question(int jobs);

class QuitQuestion {
  public:
    enum class Answer { none, quit, cancel };

    // Shows the question, or changes its text while it is up.
    void ask(std::string question) { question_ = std::move(question); }
    void dismiss() { question_.clear(); }
    bool showing() const { return !question_.empty(); }
    const std::string& question() const { return question_; }

    // The user's key (SDL's key code) or click (screen pixels) while the question is up.
    Answer key(SDL_Keycode key) const;
    Answer click(int16_t x, int16_t y) const;

    // Where it is drawn, in screen pixels.
    desktop::Rect box() const;
    desktop::Rect quit_button() const;
    desktop::Rect cancel_button() const;
    // Paints it over a 640x400 picture of 0xAARRGGBB pixels, `pitch` pixels a row.
    void draw(uint32_t* pixels, int pitch) const;

  private:
    std::string question_;
};

}  // namespace sdl
