/*
 * Walks an object tree recursively, adding each object's offset to its parent's origin, and either
 * paints the object or tests a point against it. Both walks start from the screen origin of the
 * first object's parent, so a subtree lands where it belongs. The links come from machine memory
 * and may be wrong: one flag per object and a nesting limit make sure that a walk ends, and
 * problems are collected in the tree instead of stopping the caller.
 */
#include "desktop/objects/object_draw.h"

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/font/system_font.h"

namespace desktop {

namespace {

// Limits the read of one text, so that a missing terminator cannot make it run on through memory.
constexpr uint32_t MAX_TEXT = 255;
// Bytes that must be readable before any field is fetched; the fields used here start at 0, 16, 18
// and 22.
constexpr int TEXTINFO_SIZE = 28;

// Arithmetic on int16_t yields int, which a braced Rect would refuse as narrowing. Values out of
// range wrap.
int16_t s16(int v) {
    return static_cast<int16_t>(v);
}

// Each edge moves out by `by`, so both sizes gain twice that: a 10 by 10 box at (5, 5) grown by 2
// is 14 by 14 at (3, 3).
Rect grow(Rect r, int by) {
    return {s16(r.x - by), s16(r.y - by), s16(r.w + 2 * by), s16(r.h + 2 * by)};
}

struct Box {
    Colours colours;
    int thickness = 0;
    uint8_t character = 0;
};

// The low word holds the colours, the next byte the thickness, the top byte the character. The
// thickness must pass through int8_t to keep its sign: 0x41FE1170 is 'A', thickness -2, border and
// text colour 1, pattern 7, fill 0.
Box packed_box(uint32_t spec) {
    return {colours_of(static_cast<uint16_t>(spec)), static_cast<int8_t>((spec >> 16) & 0xff),
            static_cast<uint8_t>(spec >> 24)};
}

// Good for one walk: the drawn_ flags are never cleared, so a second walk on the same painter
// would report its objects as reached twice.
class ObjectPainter {
  public:
    ObjectPainter(Screen& screen, Tree& tree, Rect clip)
        : painter_(screen, clip), tree_(tree), drawn_(tree.count(), false) {}

    void walk(int index, int depth, Point origin, int level = 0) {
        if (!tree_.has(index)) return;
        // `depth` is the caller's wish and may be any number; `level` counts the real nesting and
        // bounds the recursion whatever depth was given.
        if (level > MAX_NESTING) {
            tree_.problem("objects nest deeper than " + std::to_string(MAX_NESTING) + " levels");
            return;
        }
        // A loop in the links or a child with two parents ends here, after its first drawing.
        if (drawn_[index]) {
            tree_.problem("object " + std::to_string(index) + " is reached twice");
            return;
        }
        drawn_[index] = true;
        const ObjectRecord& o = tree_.object(index);
        const Rect r{s16(origin.x + o.x), s16(origin.y + o.y), o.w, o.h};
        draw(index, o, r);
        // Tested after drawing, so depth 0 still draws the object itself.
        if (depth <= 0) return;
        for (const int child : tree_.children(index)) walk(child, depth - 1, {r.x, r.y}, level + 1);
    }

  private:
    void fill_box(Rect r, const Colours& c) {
        if (c.pattern == 7) {
            painter_.fill(r, c.fill);
        } else if (c.pattern == 0) {
            // Pattern 0 is not transparent: it paints white and ignores the fill colour.
            painter_.fill(r, WHITE);
        } else {
            painter_.pattern(r, fill_pattern(c.pattern), c.fill, WHITE);
        }
    }

    // Negative thickness draws inside the object, positive outside it.
    void border(Rect r, int thickness, int colour) {
        if (thickness < 0) painter_.frame(r, -thickness, colour);
        // frame works inward from the rectangle it gets, so an outer border needs the rectangle
        // grown by its thickness first. Thickness 0 draws nothing.
        if (thickness > 0) painter_.frame(grow(r, thickness), thickness, colour);
    }

    void text_in(Rect r, const std::string& text, int justify, const Colours& c) {
        const int width = static_cast<int>(text.size()) * GLYPH_WIDTH;
        // Values other than 1 (right) and 2 (centred) stay at the left. A text 24 wide in a
        // rectangle 40 wide starts at r.x + 16 or r.x + 8.
        int x = r.x;
        if (justify == 1) x = r.x + r.w - width;
        if (justify == 2) x = r.x + (r.w - width) / 2;
        const int y = r.y + (r.h - GLYPH_HEIGHT) / 2;
        // A second painter with a narrower clip cuts a text that is larger than its object; a
        // centred one then loses both ends.
        Painter inside(painter_.screen(), intersect(painter_.clip(), r));
        inside.text(x, y, text, c.text, c.replace ? WHITE : -1);
    }

    std::string read_text(machine::FarAddress at, int index) {
        if (!tree_.memory().valid(at, 1)) {
            tree_.memory().resolve(at, 1, "object text");
            tree_.problem("the text of object " + std::to_string(index) + " does not resolve");
            return {};
        }
        auto t = tree_.memory().read_text(at, MAX_TEXT, "object text");
        if (!t.terminated)
            tree_.problem("the text of object " + std::to_string(index) + " is not terminated");
        // An unterminated text is reported, yet the part that was read is still drawn.
        return t.text;
    }

    void boxed_text(int index, const ObjectRecord& o, Rect r) {
        const auto info = machine::FarAddress::from_packed(o.spec);
        // The whole record is checked at once because the reads below test nothing further. On
        // failure neither box nor text is drawn.
        if (!tree_.memory().valid(info, TEXTINFO_SIZE)) {
            tree_.memory().resolve(info, TEXTINFO_SIZE, "text info");
            tree_.problem("the text info of object " + std::to_string(index) + " does not resolve");
            return;
        }
        auto& m = tree_.memory();
        const auto text_at = m.read_far(info);
        const int justify = static_cast<int16_t>(m.read_word(info.plus(16)));
        const Colours c = colours_of(m.read_word(info.plus(18)));
        // Words are read unsigned; the cast brings back the sign that puts the border inside, so
        // 0xFFFF is -1.
        const int thickness = static_cast<int16_t>(m.read_word(info.plus(22)));
        fill_box(r, c);
        border(r, thickness, c.border);
        text_in(r, read_text(text_at, index), justify, c);
    }

    void draw(int index, const ObjectRecord& o, Rect r) {
        int thickness = 0, border_colour = BLACK;
        switch (o.type) {
            case OBJ_BOX:
            case OBJ_BOXCHAR:
            case OBJ_IBOX: {
                const Box b = packed_box(o.spec);
                thickness = b.thickness;
                border_colour = b.colours.border;
                // An OBJ_IBOX gets its border alone, so what lies beneath it stays visible.
                if (o.type != OBJ_IBOX) fill_box(r, b.colours);
                border(r, b.thickness, b.colours.border);
                if (o.type == OBJ_BOXCHAR && b.character != 0)
                    text_in(r, std::string(1, static_cast<char>(b.character)), 2, b.colours);
                break;
            }
            case OBJ_BOXTEXT:
                boxed_text(index, o, r);
                break;
            case OBJ_BUTTON: {
                // Plain buttons get -1, exit buttons -2, and default adds one more, up to -3 for
                // both. All are negative, so the border stays within the button.
                thickness = (o.flags & OF_EXIT ? -2 : -1) - (o.flags & OF_DEFAULT ? 1 : 0);
                painter_.fill(r, WHITE);
                border(r, thickness, BLACK);
                text_in(r, read_text(machine::FarAddress::from_packed(o.spec), index), 2,
                        Colours{BLACK, BLACK, 0, 0, false});
                break;
            }
            case OBJ_STRING:
                text_in(r, read_text(machine::FarAddress::from_packed(o.spec), index), 0,
                        Colours{BLACK, BLACK, 0, 0, false});
                break;
            default:
                tree_.problem("object " + std::to_string(index) + " has unknown type " +
                              std::to_string(o.type));
                // Returning skips the state effects as well; the walk still goes on to the
                // children.
                return;
        }
        // An outer border counts as part of the object when it is inverted, dimmed or shadowed.
        const Rect whole = thickness > 0 ? grow(r, thickness) : r;
        if (o.state & OS_SELECTED) painter_.invert(whole);
        if (o.state & OS_DISABLED) painter_.pattern(whole, dim_pattern(), WHITE, -1);
        if (o.state & OS_SHADOWED) {
            // The shadow is at least 2 wide. For a 20 by 10 object at (0, 0) the right strip
            // covers x 20 to 21, y 2 to 11, and the lower one x 2 to 19, y 10 to 11, so they meet
            // without overlapping.
            const int s = std::max(2, std::abs(thickness));
            painter_.fill({s16(whole.x + whole.w), s16(whole.y + s), s16(s), whole.h},
                          border_colour);
            painter_.fill({s16(whole.x + s), s16(whole.y + whole.h), s16(whole.w - s), s16(s)},
                          border_colour);
        }
    }

    Painter painter_;
    Tree& tree_;
    std::vector<bool> drawn_;
};

// An object without a parent, such as the root, starts from (0, 0).
Point parent_origin(Tree& tree, int index) {
    const auto parent = tree.parent(index);
    if (!parent) return {};
    return tree.offset(*parent).value_or(Point{});
}

int find_in(Tree& tree, int index, int depth, Point origin, int x, int y, std::vector<bool>& seen,
            int level = 0) {
    // `seen` is shared by the whole search; an object met again is passed over without a report.
    if (!tree.has(index) || seen[index]) return -1;
    if (level > MAX_NESTING) {
        tree.problem("objects nest deeper than " + std::to_string(MAX_NESTING) + " levels");
        return -1;
    }
    seen[index] = true;
    const ObjectRecord& o = tree.object(index);
    const Rect r{s16(origin.x + o.x), s16(origin.y + o.y), o.w, o.h};
    // A miss ends the branch, so a child that sticks out of its parent is not found in the part
    // outside.
    if (!r.contains(x, y)) return -1;
    int found = index;
    if (depth > 0)
        for (const int child : tree.children(index)) {
            const int hit = find_in(tree, child, depth - 1, {r.x, r.y}, x, y, seen, level + 1);
            // The last hit replaces earlier ones, which makes the later sibling win; with no child
            // hit the object itself remains.
            if (hit >= 0) found = hit;
        }
    return found;
}

}  // namespace

void draw_objects(Screen& screen, Tree& tree, int first, int depth, Rect clip) {
    if (!tree.has(first)) {
        // A tree with no objects at all draws nothing and adds no message here.
        if (tree.count() > 0)
            tree.problem("object " + std::to_string(first) + " is not in the tree");
        return;
    }
    ObjectPainter(screen, tree, clip).walk(first, depth, parent_origin(tree, first));
}

void redraw_object(Screen& screen, Tree& tree, int object, Rect clip) {
    // As a depth this reaches as far down as the walk's own nesting limit allows.
    constexpr int ALL_LEVELS = MAX_NESTING;
    const auto r = tree.screen_rect(object);
    // Starting at object 0 repaints the ancestors too, while the clip keeps the work to this
    // object's area. An unknown object draws nothing and is not reported here.
    if (r) draw_objects(screen, tree, 0, ALL_LEVELS, intersect(clip, *r));
}

int find_object(Tree& tree, int first, int depth, int x, int y) {
    if (!tree.has(first)) return -1;
    std::vector<bool> seen(tree.count(), false);
    return find_in(tree, first, depth, parent_origin(tree, first), x, y, seen);
}

}  // namespace desktop
