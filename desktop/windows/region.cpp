/*
 * Does its arithmetic on edges, where right and bottom lie just outside the rectangle. Taking one
 * rectangle out of another is the basic step; the list versions repeat it, so disjoint input gives
 * disjoint output.
 */
#include "desktop/windows/region.h"

#include <algorithm>

namespace desktop {

namespace {
// Edges 10 and 30 give a width of 20. The results are cut to 16 bits, so they must fit.
Rect from_edges(int left, int top, int right, int bottom) {
    return {static_cast<int16_t>(left), static_cast<int16_t>(top),
            static_cast<int16_t>(right - left), static_cast<int16_t>(bottom - top)};
}
}  // namespace

Rect intersection(Rect a, Rect b) {
    // Edges are computed as `int`, since x + w can exceed the 16-bit range.
    const int left = std::max<int>(a.x, b.x), top = std::max<int>(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that merely touch, such as 0..10 and 10..20, have right equal to left and count
    // as not meeting.
    if (right <= left || bottom <= top) return {};
    return from_edges(left, top, right, bottom);
}

bool overlaps(Rect a, Rect b) {
    return !a.empty() && !b.empty() && !intersection(a, b).empty();
}

RectList subtract(Rect from, Rect cut) {
    if (from.empty()) return {};
    const Rect common = intersection(from, cut);
    if (common.empty()) return {from};
    const int left = from.x, top = from.y, right = from.x + from.w, bottom = from.y + from.h;
    const int c_top = common.y, c_bottom = common.y + common.h;
    RectList parts;
    // The bands above and below take the full width and the side parts just the cut's height, so
    // no parts overlap. Taking 4x4 at (3,3) out of 10x10 at (0,0) leaves 10x3, 10x3, 3x4 and 3x4:
    // 84 of 100 pixels.
    if (c_top > top) parts.push_back(from_edges(left, top, right, c_top));
    if (c_bottom < bottom) parts.push_back(from_edges(left, c_bottom, right, bottom));
    if (common.x > left) parts.push_back(from_edges(left, c_top, common.x, c_bottom));
    if (common.x + common.w < right)
        parts.push_back(from_edges(common.x + common.w, c_top, right, c_bottom));
    return parts;
}

RectList subtract(const RectList& from, Rect cut) {
    RectList result;
    for (const Rect& r : from) {
        const RectList parts = subtract(r, cut);
        result.insert(result.end(), parts.begin(), parts.end());
    }
    return result;
}

RectList subtract(const RectList& from, const RectList& cuts) {
    RectList result = from;
    // Each cut works on what the earlier ones left, so cuts may overlap. With no cuts the list
    // comes back unchanged.
    for (const Rect& cut : cuts) result = subtract(result, cut);
    return result;
}

RectList clip(const RectList& list, Rect clip_rect) {
    RectList result;
    for (const Rect& r : list) {
        const Rect common = intersection(r, clip_rect);
        if (!common.empty()) result.push_back(common);
    }
    return result;
}

Rect bounds(const RectList& list) {
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const Rect& r : list) {
        if (r.empty()) continue;
        // The first non-empty rectangle sets the edges. Starting from zeros would stretch a lone
        // 50..60 to 0..60.
        if (!any) {
            left = r.x, top = r.y, right = r.x + r.w, bottom = r.y + r.h;
            any = true;
            continue;
        }
        left = std::min<int>(left, r.x), top = std::min<int>(top, r.y);
        right = std::max(right, r.x + r.w), bottom = std::max(bottom, r.y + r.h);
    }
    return any ? from_edges(left, top, right, bottom) : Rect{};
}

long area(const RectList& list) {
    long total = 0;
    // Widened before multiplying. Rectangles that overlap are counted twice.
    for (const Rect& r : list)
        if (!r.empty()) total += long{r.w} * r.h;
    return total;
}

}  // namespace desktop
