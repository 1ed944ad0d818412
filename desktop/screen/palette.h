#pragma once
// The screen's colours. Pixels hold colour indexes 0-15 as the forms give them; the number of
// planes (1 to 4; more count as 4) decides how many exist: 2, 4, 8 or 16. An index the screen lacks
// is drawn in colour 1 (black), as a monochrome screen draws every colour but white. The RGB values
// are our own. Inverting (the selected state) swaps each colour with its complement.
#include <array>
#include <cstdint>

namespace desktop {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr uint8_t WHITE = 0, BLACK = 1, RED = 2, GREEN = 3, BLUE = 4, CYAN = 5, YELLOW = 6,
                         MAGENTA = 7, LIGHT_GREY = 8, DARK_GREY = 9;

class Palette {
  public:
    explicit Palette(int planes);
    int planes() const { return planes_; }
    int colours() const { return colours_; }
    // The index actually drawn for a form's colour index.
    uint8_t reduce(int index) const;
    uint8_t inverse(uint8_t index) const;
    Rgb rgb(uint8_t index) const { return RGB[index & 15]; }

  private:
    static const std::array<Rgb, 16> RGB;
    int planes_;
    int colours_;
};

}  // namespace desktop
