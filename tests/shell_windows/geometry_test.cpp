// The 16-pixel grid of window positions and the clipping of rectangles.
#include <gtest/gtest.h>

#include "accessory/forms/windows.h"

namespace {

struct AlignCase {
    int16_t x, aligned;
};

// A remainder of 0 to 3 goes down to the multiple below, 4 to 15 up to the next; negative
// positions follow the same rule on their 16-bit value.
const AlignCase align_cases[] = {
    {0, 0},     {3, 0},     {4, 16},    {15, 16},   {16, 16},   {19, 16},
    {20, 32},   {7, 16},    {239, 240}, {625, 624}, {-1, 0},    {-4, 0},
    {-13, -16}, {-16, -16}, {-17, -16}, {-29, -32}, {-28, -16},
};

TEST(AlignX16, PutsXOnTheGrid) {
    for (const AlignCase& c : align_cases) EXPECT_EQ(align_x16(c.x), c.aligned) << "x = " << c.x;
}

struct ClipCase {
    const char* name;
    Rect area;
    Rect r, clipped;
    int16_t result;
};

const ClipCase clip_cases[] = {
    // clang-format off
    {"Contained",           {0, 0, 100, 100},  {10, 20, 30, 40},  {10, 20, 30, 40},  1},
    {"Containing",          {10, 20, 30, 40},  {0, 0, 100, 100},  {10, 20, 30, 40},  1},
    {"Overlapping",         {0, 0, 50, 50},    {40, 30, 20, 40},  {40, 30, 10, 20},  1},
    {"Identical",           {5, 5, 10, 10},    {5, 5, 10, 10},    {5, 5, 10, 10},    1},
    {"TouchingAtTheRight",  {0, 0, 10, 10},    {10, 0, 10, 10},   {10, 0, 0, 10},    0},
    {"TouchingBelow",       {0, 0, 10, 10},    {0, 10, 10, 10},   {0, 10, 10, 0},    0},
    {"ApartKeepsANegativeWidth", {0, 0, 10, 10}, {20, 0, 5, 5},   {20, 0, -10, 5},   0},
    {"ApartAbove",          {0, 50, 10, 10},   {0, 0, 10, 10},    {0, 50, 10, -40},  0},
    {"EmptyArea",           {5, 5, 0, 10},     {0, 0, 20, 20},    {5, 5, 0, 10},     0},
    {"EmptyRectangle",      {0, 0, 20, 20},    {5, 5, 10, 0},     {5, 5, 10, 0},     0},
    {"NegativePositions",   {-30, -20, 40, 40}, {-10, -40, 30, 30}, {-10, -20, 20, 10}, 1},
    {"OnePixel",            {0, 0, 10, 10},    {9, 9, 5, 5},      {9, 9, 1, 1},      1},
    // Right edges beyond 32767 do not wrap around into negative numbers.
    {"NearTheEndOfTheRange", {32000, 0, 1000, 10}, {32500, 0, 100, 10}, {32500, 0, 100, 10}, 1},
    // clang-format on
};

class RectIntersect : public ::testing::TestWithParam<ClipCase> {};

TEST_P(RectIntersect, ClipsTheRectangleAndSaysWhetherAnythingIsLeft) {
    const ClipCase& c = GetParam();
    Rect r = c.r;
    EXPECT_EQ(rect_intersect(c.area.x, c.area.y, c.area.w, c.area.h, r), c.result);
    EXPECT_EQ(r.x, c.clipped.x);
    EXPECT_EQ(r.y, c.clipped.y);
    EXPECT_EQ(r.w, c.clipped.w);
    EXPECT_EQ(r.h, c.clipped.h);
}

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RectIntersect, ::testing::ValuesIn(clip_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
