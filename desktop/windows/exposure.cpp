/*
 * Works out what to repaint by comparing the window stack before and after a change. `before`
 * takes a snapshot, and `after` compares it with the present state, adds to the pending redraws
 * and damage, and drops it. `uncover` adds to the same two collections, and the take methods empty
 * them. Without a preceding `before`, `after` treats all open windows as new.
 */
#include "desktop/windows/exposure.h"

namespace desktop {

void Exposure::before(const WindowManager& windows) {
    seen_.clear();
    for (const WindowView& v : windows.stacking())
        seen_[v.handle] = {windows.visible_work(v.handle), v.outer, v.title, v.on_top};
}

void Exposure::after(const WindowManager& windows, int16_t whole) {
    const auto now = windows.stacking();
    for (const WindowView& v : now) {
        const RectList visible = windows.visible_work(v.handle);
        const auto was = seen_.find(v.handle);
        const bool new_contents = v.handle == whole || was == seen_.end();
        // A moved window needs `whole`: shifted right by 10 pixels, the plain difference would be
        // a 10-pixel strip, although the contents moved everywhere.
        const RectList exposed = new_contents ? visible : subtract(visible, was->second.visible);
        if (!exposed.empty()) {
            // Parts still pending from earlier changes are kept. Overlaps do no harm, since
            // `take_redraws` uses the bounds.
            RectList& pending = redraws_[v.handle];
            pending.insert(pending.end(), exposed.begin(), exposed.end());
        }
        // The title is compared by address, not by its text.
        const bool frame_changed = new_contents || !(was->second.outer == v.outer) ||
                                   was->second.on_top != v.on_top ||
                                   !(was->second.title == v.title);
        if (frame_changed) {
            damage_.push_back(v.outer);
            // The old place is damaged too, so that what the window uncovered there is painted.
            if (was != seen_.end() && !(was->second.outer == v.outer))
                damage_.push_back(was->second.outer);
        }
    }
    // Windows that went away leave their place to what lies below.
    for (const auto& [handle, seen] : seen_) {
        bool still_open = false;
        for (const WindowView& v : now) still_open |= v.handle == handle;
        if (!still_open) damage_.push_back(seen.outer);
    }
    seen_.clear();
}

void Exposure::uncover(const WindowManager& windows, Rect area) {
    for (const WindowView& v : windows.stacking()) {
        const RectList exposed = clip(windows.visible_work(v.handle), area);
        if (exposed.empty()) continue;
        RectList& pending = redraws_[v.handle];
        pending.insert(pending.end(), exposed.begin(), exposed.end());
    }
    // The full area is damaged, even under windows, because frames may lie in it as well as
    // background.
    damage_.push_back(area);
}

std::vector<Redraw> Exposure::take_redraws(const WindowManager& windows) {
    std::vector<Redraw> result;
    for (const WindowView& v : windows.stacking()) {
        const auto it = redraws_.find(v.handle);
        if (it == redraws_.end()) continue;
        // Parts covered again since they were exposed need no drawing.
        const Rect area = bounds(clip(it->second, bounds(windows.visible_work(v.handle))));
        if (!area.empty()) result.push_back({v.handle, v.owner, area});
    }
    // This also drops entries for windows closed since, which the loop over open windows did not
    // visit.
    redraws_.clear();
    return result;
}

RectList Exposure::take_damage() {
    RectList result;
    result.swap(damage_);
    return result;
}

}  // namespace desktop
