/*
 * Turns a wheel movement into the point to click: the centre of the file selector's arrow control,
 * which it finds by its label.
 */
#include "frontends/sdl/wheel.h"

#include "desktop/dialogs/file_selector.h"

namespace sdl {

std::optional<std::pair<int16_t, int16_t>> wheel_click(const desktop::Display& display,
                                                       int notches) {
    // With no dialog open, the cast gets a null pointer and yields null, so that case returns here
    // too.
    if (notches == 0 || !dynamic_cast<const desktop::FileSelector*>(display.dialog.get()))
        return std::nullopt;
    const char* arrow = notches > 0 ? "^" : "v";
    for (const auto& c : display.dialog->controls())
        if (c.label == arrow)
            return std::pair{static_cast<int16_t>(c.rect.x + c.rect.w / 2),
                             static_cast<int16_t>(c.rect.y + c.rect.h / 2)};
    return std::nullopt;
}

}  // namespace sdl
