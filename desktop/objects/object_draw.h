#pragma once
// Drawing and hit-testing of object trees. Boxes fill with their pattern and colours, borders
// of negative thickness lie inside the object and of positive thickness outside it, texts are
// placed by their justification in the system font; the selected state inverts the object,
// the disabled state dims it, the shadowed state casts a shadow right and below. Each object
// is drawn before its children and at most once a walk; only the clip is touched.
#include <cstdint>

#include "desktop/objects/tree.h"
#include "desktop/screen/screen.h"

namespace desktop {

// Draws `first` and its descendants down to `depth` levels (0: the object alone).
void draw_objects(Screen& screen, Tree& tree, int first, int depth, Rect clip);
// The deepest object within `depth` of `first` whose rectangle holds the point; later
// siblings lie on top of earlier ones. -1 if `first` itself does not hold it.
int find_object(Tree& tree, int first, int depth, int x, int y);
// Draws an object as it now is: the whole tree from its root, inside the object's rectangle
// and the clip, so that what lies under a transparent object is drawn again as well.
void redraw_object(Screen& screen, Tree& tree, int object, Rect clip);

// The parts of a ColourWord.
struct Colours {
    int border = 0, text = 0, pattern = 0, fill = 0;
    bool replace = false;
};
constexpr Colours colours_of(uint16_t word) {
    return {(word >> 12) & 15, (word >> 8) & 15, (word >> 4) & 7, word & 15,
            ((word >> 7) & 1) != 0};
}

}  // namespace desktop
