/*
 * Keeps the windows in fixed slots and the open ones in a stacking list, bottom first. A window's
 * handle is its slot index plus 1. The list must hold exactly the open windows, because several
 * queries look up its handles and use the result without a null check. Visible areas are computed
 * on demand by cutting away the windows above; the rectangle walk alone stores such a list.
 */
#include "desktop/windows/window_manager.h"

#include <algorithm>

namespace desktop {

Window* WindowManager::slot(int16_t handle) {
    if (handle < 1 || handle > WINDOW_SLOTS) return nullptr;
    Window& w = slots_[handle - 1];
    // A free slot has handle 0, so this comparison rejects handles in range that are not in use.
    return w.handle == handle ? &w : nullptr;
}

const Window* WindowManager::find(int16_t handle) const {
    // Dropping `const` is harmless here: `slot` changes nothing, and the result is `const` again.
    return const_cast<WindowManager*>(this)->slot(handle);
}

bool WindowManager::is_open(int16_t handle) const {
    const Window* w = find(handle);
    return w && w->open;
}

int16_t WindowManager::create(int16_t owner, int16_t kind, Rect largest) {
    for (int i = 0; i < WINDOW_SLOTS; ++i) {
        Window& w = slots_[i];
        // The lowest free slot is taken, so a removed window's handle can be given out again. The
        // new window stays closed until `open`.
        if (w.handle != 0) continue;
        w = {};
        w.handle = static_cast<int16_t>(i + 1);
        w.owner = owner;
        w.kind = kind;
        w.largest = largest;
        w.outer = largest;
        return w.handle;
    }
    return -1;
}

bool WindowManager::open(int16_t handle, Rect outer) {
    Window* w = slot(handle);
    if (!w) return false;
    w->outer = outer;
    w->open = true;
    // Erased first so that opening a window that is already open raises it instead of listing it
    // twice.
    std::erase(order_, handle);
    order_.push_back(handle);
    return true;
}

bool WindowManager::close(int16_t handle) {
    Window* w = slot(handle);
    if (!w) return false;
    w->open = false;
    std::erase(order_, handle);
    // Ends a walk in progress, so `next_rect` answers empty after a close.
    walks_[handle] = {};
    return true;
}

bool WindowManager::remove(int16_t handle) {
    // Closing comes first because it needs the slot still in use, and it takes the handle off the
    // stacking list before the slot is cleared.
    if (!close(handle)) return false;
    slots_[handle - 1] = {};
    return true;
}

bool WindowManager::set_outer(int16_t handle, Rect outer) {
    Window* w = slot(handle);
    if (!w) return false;
    // Works on closed windows too. The stacking order and a walk in progress stay as they are.
    w->outer = outer;
    return true;
}

bool WindowManager::set_title(int16_t handle, machine::FarAddress title) {
    Window* w = slot(handle);
    if (!w) return false;
    w->title = title;
    return true;
}

bool WindowManager::bring_to_top(int16_t handle) {
    if (!is_open(handle)) return false;
    std::erase(order_, handle);
    order_.push_back(handle);
    return true;
}

int16_t WindowManager::top() const {
    return order_.empty() ? 0 : order_.back();
}

std::vector<WindowView> WindowManager::stacking() const {
    std::vector<WindowView> views;
    for (int16_t h : order_) {
        const Window& w = *find(h);
        views.push_back({h, w.owner, w.kind, w.outer, w.work(), w.title, h == top()});
    }
    return views;
}

std::vector<int16_t> WindowManager::handles_of(int16_t owner) const {
    std::vector<int16_t> handles;
    for (const Window& w : slots_)
        if (w.handle != 0 && w.owner == owner) handles.push_back(w.handle);
    return handles;
}

RectList WindowManager::covering(int16_t handle) const {
    RectList above;
    auto it = std::find(order_.begin(), order_.end(), handle);
    if (it == order_.end()) return above;
    // Starts one past the window itself, since a window does not cover itself.
    for (++it; it != order_.end(); ++it) above.push_back(find(*it)->outer);
    return above;
}

RectList WindowManager::visible(int16_t handle, Rect area) const {
    // Clipped to the desk first, so parts off the desk never enter the list.
    const Rect start = intersection(area, DESK);
    if (start.empty()) return {};
    return subtract(RectList{start}, covering(handle));
}

RectList WindowManager::visible_work(int16_t handle) const {
    // Must come before the `is_open` test, which is false for 0 because no slot has that handle.
    if (handle == 0) return uncovered(DESK);
    if (!is_open(handle)) return {};
    return visible(handle, find(handle)->work());
}

RectList WindowManager::visible_outer(int16_t handle) const {
    if (handle == 0) return uncovered(DESK);
    if (!is_open(handle)) return {};
    return visible(handle, find(handle)->outer);
}

RectList WindowManager::uncovered(Rect area) const {
    const Rect start = intersection(area, DESK);
    if (start.empty()) return {};
    RectList all;
    for (int16_t h : order_) all.push_back(find(h)->outer);
    return subtract(RectList{start}, all);
}

WindowHit WindowManager::hit(int x, int y) const {
    if (!DESK.contains(x, y)) return {};
    // Goes from the top down, so where windows overlap the upper one answers.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Window& w = *find(*it);
        const WindowPart part = part_at(w.kind, w.outer, x, y);
        if (part != WindowPart::none) return {w.handle, part};
    }
    return {};
}

Rect WindowManager::first_rect(int16_t handle) {
    if (handle < 0 || handle > WINDOW_SLOTS) return {};
    // There is one walk more than there are slots, so index 0 serves the desktop.
    Walk& walk = walks_[handle];
    // The list is a copy: later moves do not alter it until `first_rect` is called again or the
    // window closes.
    walk.list = visible_work(handle);
    walk.next = 0;
    return next_rect(handle);
}

Rect WindowManager::next_rect(int16_t handle) {
    if (handle < 0 || handle > WINDOW_SLOTS) return {};
    Walk& walk = walks_[handle];
    // `next` stops at the list's size. With two rectangles, the third and later answers are empty.
    if (walk.next >= walk.list.size()) return {};
    return walk.list[walk.next++];
}

}  // namespace desktop
