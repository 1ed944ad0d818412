/*
 * Copies the records out of machine memory once, in the constructor, and answers later questions
 * from that copy. Links are indexes into it: head and tail name an object's first and last child,
 * next names the following sibling, and the last sibling's next leads back up to the parent.
 * children() follows that ring down and parent() follows it up; offset() climbs with parent(), and
 * screen_rect() builds on offset(). The setters change the copy and machine memory together, so
 * both must use the same byte offsets as decode().
 */
#include "desktop/objects/tree.h"

#include <algorithm>
#include <array>

namespace desktop {

namespace {

// Low byte first. The cast back to 16 bits restores the sign: bytes 0xff 0xff give 65535, then -1,
// the value that means no link.
int16_t word_at(const std::array<uint8_t, OBJECT_SIZE>& b, int at) {
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

ObjectRecord decode(const std::array<uint8_t, OBJECT_SIZE>& b) {
    ObjectRecord o;
    o.next = word_at(b, 0);
    o.head = word_at(b, 2);
    o.tail = word_at(b, 4);
    o.type = static_cast<uint16_t>(word_at(b, 6));
    o.flags = static_cast<uint16_t>(word_at(b, 8));
    o.state = static_cast<uint16_t>(word_at(b, 10));
    // Both halves go through uint16_t before they are joined. A low word of 0x8000 would otherwise
    // widen to 0xffff8000 and overwrite the high half.
    o.spec = static_cast<uint16_t>(word_at(b, 12)) |
             (uint32_t{static_cast<uint16_t>(word_at(b, 14))} << 16);
    o.x = word_at(b, 16);
    o.y = word_at(b, 18);
    o.w = word_at(b, 20);
    o.h = word_at(b, 22);
    return o;
}

}  // namespace

Tree::Tree(machine::Memory& memory, machine::FarAddress root) : memory_(memory), root_(root) {
    for (int i = 0; i < MAX_OBJECTS; ++i) {
        // One past the record's last byte, in 32 bits so that it cannot wrap. A root at offset
        // 0xfff0 gives 65520 + 24 = 65544, beyond 0x10000, and is refused; an end of exactly
        // 0x10000 still fits.
        const uint32_t end = uint32_t{root.offset} + uint32_t(i + 1) * OBJECT_SIZE;
        if (end > 0x10000 || !memory.valid(address(i), OBJECT_SIZE)) {
            if (i == 0) memory.resolve(root, OBJECT_SIZE, "object tree");  // records the fault
            problem("object tree at " + std::to_string(root.segment) + ":" +
                    std::to_string(root.offset) + " ends without a last object after " +
                    std::to_string(i) + " objects");
            return;
        }
        std::array<uint8_t, OBJECT_SIZE> bytes{};
        memory.read(address(i), bytes, "object tree");
        objects_.push_back(decode(bytes));
        // The object carrying OF_LAST is part of the tree, so it is stored before the test.
        if (objects_.back().flags & OF_LAST) return;
    }
    problem("object tree has no last object within " + std::to_string(MAX_OBJECTS) + " objects");
}

machine::FarAddress Tree::address(int index) const {
    return root_.plus(static_cast<uint16_t>(index * OBJECT_SIZE));
}

void Tree::problem(const std::string& what) {
    if (std::find(problems_.begin(), problems_.end(), what) == problems_.end())
        problems_.push_back(what);
}

std::vector<int> Tree::children(int index) {
    std::vector<int> out;
    if (!has(index) || objects_[index].head == -1) return out;
    if (objects_[index].head == index) {
        problem("object " + std::to_string(index) + " is its own child: a loop");
        return out;
    }
    std::vector<bool> seen(objects_.size(), false);
    // With head 2, 2.next = 3 and 3.next = index, this collects 2 and 3 and stops on coming back
    // to index.
    for (int c = objects_[index].head; c != index;) {
        if (!has(c)) {
            problem("object " + std::to_string(index) + " links to object " + std::to_string(c) +
                    " outside the tree");
            break;
        }
        // Object 0 is the root and can be nobody's child. Together with seen, this limits the walk
        // to one visit per object; the children found before the break are still returned.
        if (seen[c] || c == 0) {
            problem("the children of object " + std::to_string(index) + " form a loop");
            break;
        }
        seen[c] = true;
        out.push_back(c);
        c = objects_[c].next;
    }
    return out;
}

std::optional<int> Tree::parent(int index) {
    if (!has(index)) return std::nullopt;
    int j = index;
    for (int steps = 0; steps <= count(); ++steps) {
        const int n = objects_[j].next;
        if (n == -1) return std::nullopt;  // the root
        if (!has(n)) {
            problem("object " + std::to_string(j) + " links to object " + std::to_string(n) +
                    " outside the tree");
            return std::nullopt;
        }
        // Only a parent has its last child as tail, which tells the step up from a step sideways.
        // If 1 has tail 3, then from 2 the walk goes to 3, whose tail is not 2, then to 1, whose
        // tail is 3: the parent is 1.
        if (objects_[n].tail == j) return n;
        j = n;
    }
    problem("the siblings of object " + std::to_string(index) + " form a loop");
    return std::nullopt;
}

std::optional<Point> Tree::offset(int index) {
    if (!has(index)) return std::nullopt;
    int x = 0, y = 0;
    std::optional<int> at = index;
    // Stops at the root, at a missing parent or after count() + 1 steps. On a broken chain the
    // result is the sum gathered so far, not nullopt.
    for (int steps = 0; at && steps <= count(); ++steps) {
        x += objects_[*at].x;
        y += objects_[*at].y;
        if (*at == 0) break;
        at = parent(*at);
    }
    return Point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

std::optional<Rect> Tree::screen_rect(int index) {
    const auto p = offset(index);
    if (!p) return std::nullopt;
    return Rect{p->x, p->y, objects_[index].w, objects_[index].h};
}

bool Tree::set_state(int index, uint16_t state) {
    if (!has(index)) return false;
    objects_[index].state = state;
    // Byte 10 is where decode() finds the state word.
    return memory_.write_word(address(index).plus(10), state, "object state");
}

bool Tree::set_geometry(int index, int16_t x, int16_t y, int16_t w, int16_t h) {
    if (!has(index)) return false;
    ObjectRecord& o = objects_[index];
    o.x = x, o.y = y, o.w = w, o.h = h;
    bool ok = true;
    const int16_t values[] = {x, y, w, h};
    // The four words lie at bytes 16, 18, 20 and 22. The &= does not short-circuit, so a failed
    // write does not keep the later ones from being tried.
    for (int i = 0; i < 4; ++i)
        ok &= memory_.write_word(address(index).plus(static_cast<uint16_t>(16 + 2 * i)),
                                 static_cast<uint16_t>(values[i]), "object geometry");
    return ok;
}

}  // namespace desktop
