#pragma once
// Rectangle arithmetic for window lists: intersection, the parts of a rectangle that another
// does not cover, and the difference of two lists. Lists are disjoint rectangles in a fixed,
// predictable order (top band, bottom band, left, right), so results can be compared in tests.
#include <vector>

#include "desktop/geometry.h"

namespace desktop {

using RectList = std::vector<Rect>;

// The common part of a and b; empty (w or h of 0) when they do not meet.
Rect intersection(Rect a, Rect b);
bool overlaps(Rect a, Rect b);
// The parts of `from` outside `cut`, at most four.
RectList subtract(Rect from, Rect cut);
// Each rectangle of `from` with `cut` taken out.
RectList subtract(const RectList& from, Rect cut);
// The parts of `from` not covered by any rectangle of `cuts`.
RectList subtract(const RectList& from, const RectList& cuts);
// The parts of every rectangle of `list` inside `clip`.
RectList clip(const RectList& list, Rect clip);
// The smallest rectangle holding every rectangle of the list; empty for an empty list.
Rect bounds(const RectList& list);
long area(const RectList& list);

}  // namespace desktop
