/*
 * Turns what the desktop holds in machine memory into plain structs and text lines that a script
 * can compare or print. titled_windows walks the window slots and copies out each titled window;
 * tree_on links it to a form by comparing the root object's rectangle with the work area.
 * form_objects then reads such a tree object by object, and describe formats both results. The
 * structs are snapshots: they do not follow later changes, so they must be read again once the
 * accessory has run.
 */
#include "frontends/script/form_view.h"

#include <cstdio>

namespace script {

namespace {

constexpr int TITLE_MAX = 80, TEXT_MAX = 255;

machine::FarAddress far_of(uint32_t spec) {
    return machine::FarAddress::from_packed(spec);
}

// Where the text lies depends on the type: for strings and buttons spec is the address of the
// text, while a boxed text has one more step, since spec leads to a record whose first far pointer
// is the text's address. Types without text give an empty string.
std::string object_text(machine::Memory& memory, const desktop::ObjectRecord& o) {
    switch (o.type) {
        case desktop::OBJ_STRING:
        case desktop::OBJ_BUTTON:
            return memory.read_text(far_of(o.spec), TEXT_MAX, "object text").text;
        case desktop::OBJ_BOXTEXT: {
            const machine::FarAddress info = far_of(o.spec);
            return memory.read_text(memory.read_far(info, "text info"), TEXT_MAX, "object text")
                .text;
        }
        case desktop::OBJ_BOXCHAR: {
            // The character sits in the top byte of spec: 0x41001100 >> 24 is 0x41, 'A'. A zero
            // byte means no character and must not become a string holding one NUL.
            const char c = static_cast<char>(o.spec >> 24);
            return c ? std::string(1, c) : std::string();
        }
        default:
            return {};
    }
}

std::optional<machine::FarAddress> tree_on(desktop::Desktop& desk, const desktop::Window& w) {
    const desktop::Application* owner = desk.applications().find(w.owner);
    if (!owner) return std::nullopt;
    const desktop::Rect work = w.work();
    for (const machine::FarAddress tree : owner->trees) {
        // The owner's list can hold an address that is no longer readable, so the root's record is
        // checked before a Tree is built on it.
        if (!desk.memory().valid(tree, desktop::OBJECT_SIZE)) continue;
        desktop::Tree t(desk.memory(), tree);
        if (t.count() == 0) continue;
        const auto& root = t.object(0);
        if (root.x == work.x && root.y == work.y && root.w == work.w && root.h == work.h)
            return tree;
    }
    return std::nullopt;
}

}  // namespace

std::vector<WindowInfo> titled_windows(desktop::Desktop& desk) {
    std::vector<WindowInfo> all;
    // Handles count from 1 up to and including WINDOW_SLOTS.
    for (int16_t h = 1; h <= desktop::WINDOW_SLOTS; ++h) {
        const desktop::Window* w = desk.windows().find(h);
        if (!w || w->title.is_null()) continue;
        WindowInfo info;
        info.handle = h;
        info.title = std::string(
            desktop::trimmed(desk.memory().read_text(w->title, TITLE_MAX, "window title").text));
        info.open = w->open;
        info.outer = w->outer;
        info.work = w->work();
        info.tree = tree_on(desk, *w);
        all.push_back(std::move(info));
    }
    return all;
}

std::optional<WindowInfo> find_window(desktop::Desktop& desk, std::string_view title) {
    for (auto& w : titled_windows(desk))
        if (w.title == title) return w;
    return std::nullopt;
}

std::vector<ObjectView> form_objects(machine::Memory& memory, machine::FarAddress root) {
    desktop::Tree tree(memory, root);
    std::vector<ObjectView> objects;
    for (int i = 0; i < tree.count(); ++i) {
        const auto& o = tree.object(i);
        ObjectView v;
        v.number = i;
        v.type = o.type, v.flags = o.flags, v.state = o.state;
        // An object without a screen rectangle keeps its place with an empty one, so that an index
        // in the result is still the object's number in the tree.
        v.rect = tree.screen_rect(i).value_or(desktop::Rect{});
        v.text = object_text(memory, o);
        objects.push_back(std::move(v));
    }
    return objects;
}

std::string describe(const WindowInfo& w, const std::vector<ObjectView>& objects) {
    // snprintf cuts at 399 characters, and a line that outgrew this would lose its closing quote
    // and newline. The size therefore goes together with TEXT_MAX.
    char line[400];
    std::snprintf(line, sizeof line, "window \"%s\" %s outer %d,%d %dx%d work %d,%d %dx%d\n",
                  w.title.c_str(), w.open ? "open" : "closed", w.outer.x, w.outer.y, w.outer.w,
                  w.outer.h, w.work.x, w.work.y, w.work.w, w.work.h);
    std::string out = line;
    for (const ObjectView& o : objects) {
        std::snprintf(line, sizeof line,
                      "  %2d type %2u state 0x%02X flags 0x%02X at %d,%d %dx%d \"%s\"\n", o.number,
                      o.type, o.state, o.flags, o.rect.x, o.rect.y, o.rect.w, o.rect.h,
                      o.text.c_str());
        out += line;
    }
    return out;
}

}  // namespace script
