// Walking, hit-testing, locating and fixing up object trees read from machine memory, and
// trees that are not sound.
#include <gtest/gtest.h>

#include "desktop/objects/object_draw.h"
#include "desktop/objects/tree.h"
#include "tests/desktop_drawing/form_builder.h"

namespace drawing_test {
namespace {

using namespace desktop;

class Objects : public ::testing::Test {
  protected:
    // Declared before forms, which is built from it and keeps a reference to its memory.
    machine::Machine machine;
    FormBuilder forms{machine};
};

TEST_F(Objects, FindAnswersTheDeepestObjectWithinTheDepth) {
    Tree tree(machine.memory(), typical_form(forms, 100, 50));
    struct Case {
        const char* what;
        int first, depth, x, y, found;
    };
    // Places are written as sums of the root's corner and the offsets below it. Key 2 is 24 by 19,
    // so its last pixel is 23 right and 18 down, and 24 right is already outside. The depth counts
    // levels below the starting object, and the point is a screen position even when the search
    // starts at a child.
    const Case cases[] = {
        {"a key", 0, 8, 100 + 16, 50 + 32, 2},
        {"the key's last pixel", 0, 8, 100 + 16 + 23, 50 + 32 + 18, 2},
        {"just past the key: the root", 0, 8, 100 + 16 + 24, 50 + 32, 0},
        {"a grandchild", 0, 8, 100 + 152 + 12, 50 + 32 + 10, 8},
        {"the grandchild's parent beside it", 0, 8, 100 + 152 + 2, 50 + 32 + 2, 7},
        {"depth 1 stops at the child", 0, 1, 100 + 152 + 12, 50 + 32 + 10, 7},
        {"depth 0: the root alone", 0, 0, 100 + 16, 50 + 32, 0},
        {"outside the root", 0, 8, 99, 50, -1},
        {"from a child", 7, 8, 100 + 152 + 12, 50 + 32 + 10, 8},
        {"from a child, outside it", 7, 8, 100 + 16, 50 + 32, -1},
        {"an object not in the tree", 40, 8, 100 + 16, 50 + 32, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(find_object(tree, c.first, c.depth, c.x, c.y), c.found);
    }
    EXPECT_TRUE(tree.problems().empty());
}

TEST_F(Objects, LaterSiblingsLieOnTopOfEarlierOnes) {
    // Two children covering the same cell, as the clock's filler under its alarm switch.
    const auto root = forms.tree({
        {-1, 1, 2, OBJ_IBOX, 0, 0, 0, 10, 10, 100, 40},
        {2, -1, -1, OBJ_BOXCHAR, 0, 0, box(' ', 0, 0x1100), 0, 0, 16, 19},
        {0, -1, -1, OBJ_BOXCHAR, OF_LAST, 0, box(11, 0, 0x1100), 0, 0, 16, 19},
    });
    Tree tree(machine.memory(), root);
    // Both children cover 10 to 25 across and 10 to 28 down, so the point lies in each of them and
    // the later one has to win.
    EXPECT_EQ(find_object(tree, 0, 8, 15, 15), 2);
}

TEST_F(Objects, OffsetAddsEveryAncestor) {
    Tree tree(machine.memory(), typical_form(forms, 100, 50));
    struct Case {
        int object;
        Point at;
    };
    // Object 8 sits in 7, which sits in the root: 100 + 152 + 12 = 264 across and 50 + 32 + 10 =
    // 92 down.
    const Case cases[] = {
        {0, {100, 50}}, {1, {116, 58}}, {7, {252, 82}}, {8, {264, 92}}, {9, {116, 156}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_EQ(tree.offset(c.object), std::optional<Point>(c.at));
    }
    // The form has ten objects, so 10 is the first index past the end.
    EXPECT_EQ(tree.offset(10), std::nullopt);
    EXPECT_EQ(tree.parent(8), std::optional<int>(7));
    EXPECT_EQ(tree.parent(7), std::optional<int>(0));
    EXPECT_EQ(tree.parent(0), std::nullopt);
}

TEST_F(Objects, ChildrenFollowTheSiblingChainToTheParent) {
    Tree tree(machine.memory(), typical_form(forms, 0, 0));
    EXPECT_EQ(tree.count(), 10);
    // Object 8 is missing because it hangs below 7, whose next link goes directly to 9.
    EXPECT_EQ(tree.children(0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9}));
    EXPECT_EQ(tree.children(7), (std::vector<int>{8}));
    EXPECT_TRUE(tree.children(2).empty());
}

TEST_F(Objects, StateChangesAreWrittenToMemory) {
    const auto root = typical_form(forms, 0, 0);
    Tree tree(machine.memory(), root);
    ASSERT_TRUE(tree.set_state(2, OS_SELECTED | OS_DISABLED));
    // The state is read at its byte offset, past Tree, to prove that it reached the machine's
    // memory in the place an application looks.
    EXPECT_EQ(machine.memory().read_word(root.plus(2 * OBJECT_SIZE + 10)),
              OS_SELECTED | OS_DISABLED);
    // A new Tree over the same records must see the change as well.
    EXPECT_EQ(Tree(machine.memory(), root).object(2).state, OS_SELECTED | OS_DISABLED);
    EXPECT_FALSE(tree.set_state(10, 1));
}

// A malformed tree is drawn as far as it is sound; each problem is noted; nothing outside the
// clip changes and the walk ends.
TEST_F(Objects, MalformedTreesAreDrawnAsFarAsTheyAreSound) {
    const FarAddress lost_text{0x1234, 0x7777};  // an unmapped segment
    struct Case {
        const char* what;
        std::vector<ObjectRecord> objects;
        const char* problem;  // a word of the problem noted
    };
    const uint32_t solid = box(0, 0, 0x1171);
    // clang-format off
    const Case cases[] = {
        {"a next link out of range", {
            {-1, 1, 2, OBJ_BOX, 0, 0, solid, 10, 10, 60, 60},
            {40, -1, -1, OBJ_BOX, 0, 0, solid, 0, 0, 10, 10},
            {0, -1, -1, OBJ_BOX, OF_LAST, 0, solid, 20, 0, 10, 10}}, "outside"},
        {"siblings in a loop", {
            {-1, 1, 2, OBJ_BOX, 0, 0, solid, 10, 10, 60, 60},
            {2, -1, -1, OBJ_BOX, 0, 0, solid, 0, 0, 10, 10},
            {1, -1, -1, OBJ_BOX, OF_LAST, 0, solid, 20, 0, 10, 10}}, "loop"},
        {"a child that is its own child", {
            {-1, 1, 1, OBJ_BOX, 0, 0, solid, 10, 10, 60, 60},
            {0, 1, 1, OBJ_BOX, OF_LAST, 0, solid, 0, 0, 10, 10}}, "loop"},
        {"a head that leads back to the root", {
            {-1, 1, 1, OBJ_BOX, 0, 0, solid, 10, 10, 60, 60},
            {0, 0, 0, OBJ_BOX, OF_LAST, 0, solid, 0, 0, 10, 10}}, "loop"},
        {"a text that does not resolve", {
            {-1, 1, 1, OBJ_BOX, 0, 0, solid, 10, 10, 60, 60},
            {0, -1, -1, OBJ_STRING, OF_LAST, 0, lost_text.packed(), 0, 0, 40, 16}}, "resolve"},
        {"a text info that does not resolve", {
            {-1, 1, 1, OBJ_BOX, 0, 0, solid, 10, 10, 60, 60},
            {0, -1, -1, OBJ_BOXTEXT, OF_LAST, 0, lost_text.packed(), 0, 0, 40, 16}}, "resolve"},
        {"an unknown type", {
            {-1, 1, 1, OBJ_BOX, 0, 0, solid, 10, 10, 60, 60},
            {0, -1, -1, 99, OF_LAST, 0, 0, 0, 0, 40, 16}}, "type"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen(4);
        // Every case is written over the one before at the same offset. Records left from a longer
        // case do no harm, because OF_LAST ends the tree before them.
        Tree tree(machine.memory(), forms.tree(c.objects));
        // The root reaches from 10 to 69 but the clip ends at 59, so drawing that ignored the clip
        // would be caught by the pixel check below.
        const Rect clip{10, 10, 50, 50};
        draw_objects(screen, tree, 0, 8, clip);
        // The answer does not matter here; the search has to come to an end on the same broken
        // links.
        find_object(tree, 0, 8, 15, 15);
        ASSERT_FALSE(tree.problems().empty());
        EXPECT_NE(tree.problems().front().find(c.problem), std::string::npos)
            << tree.problems().front();
        EXPECT_EQ(screen.at(12, 12), BLACK);  // the sound root was drawn
        // ASSERT stops at the first wrong pixel, so one failure does not report thousands.
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                if (!clip.contains(x, y)) {
                    ASSERT_EQ(screen.at(x, y), WHITE) << x << "," << y;
                }
    }
}

TEST_F(Objects, NestingDeeperThanTheWalksGoIsCutThere) {
    // Each object the only child of the one before: a chain as deep as the tree is long.
    std::vector<ObjectRecord> chain;
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        // Each object is its parent's only child, so head and tail are both i + 1 and next leads
        // back to i - 1. The root has no next and the last object no child.
        const int16_t child = static_cast<int16_t>(i + 1 < n ? i + 1 : -1);
        chain.push_back({static_cast<int16_t>(i == 0 ? -1 : i - 1), child, child, OBJ_BOX,
                         static_cast<uint16_t>(i + 1 == n ? OF_LAST : 0), 0, box(0, 0, 0x1171),
                         static_cast<int16_t>(i == 0 ? 10 : 1),
                         static_cast<int16_t>(i == 0 ? 10 : 1), 100, 100});
    }
    Tree tree(machine.memory(), forms.tree(chain));
    Screen screen(4);
    // The depth asked for is far more than the chain's 200 objects, so what stops the walk is
    // MAX_NESTING and not this argument.
    draw_objects(screen, tree, 0, 30000, SCREEN_RECT);
    // Object k covers 10 + k to 109 + k both ways, so the point lies in objects 0 to 50. The
    // answer is MAX_NESTING only because the walk is cut there; were that constant raised above
    // 50, this test would need another point.
    EXPECT_EQ(find_object(tree, 0, 30000, 60, 60), MAX_NESTING);
    ASSERT_FALSE(tree.problems().empty());
    EXPECT_NE(tree.problems().front().find("nest deeper"), std::string::npos);
    // offset is not cut at that depth: it adds up all 200 positions, 10 + 199 = 209 each way.
    EXPECT_EQ(tree.offset(n - 1),
              (Point{static_cast<int16_t>(10 + n - 1), static_cast<int16_t>(10 + n - 1)}));
}

TEST_F(Objects, ATreeWithoutALastObjectEndsAtItsSegment) {
    // Records all the way to the end of the segment, none flagged last.
    const uint16_t at = 0x10000 - 3 * OBJECT_SIZE;
    forms.tree({{-1, 1, 2, OBJ_BOX, 0, 0, 0, 0, 0, 10, 10},
                {2, -1, -1, OBJ_BOX, 0, 0, 0, 0, 0, 5, 5},
                {0, -1, -1, OBJ_BOX, 0, 0, 0, 0, 0, 5, 5}},
               at);
    Tree tree(machine.memory(), {at, FORMS});
    EXPECT_EQ(tree.count(), 3);
    ASSERT_EQ(tree.problems().size(), 1u);
    EXPECT_NE(tree.problems()[0].find("without a last object"), std::string::npos);
    // An unmapped segment gives a tree with no objects, and a search in it finds nothing, not even
    // the root.
    Tree nowhere(machine.memory(), {0, 0x7777});
    EXPECT_EQ(nowhere.count(), 0);
    EXPECT_EQ(find_object(nowhere, 0, 8, 0, 0), -1);
}

}  // namespace
}  // namespace drawing_test
