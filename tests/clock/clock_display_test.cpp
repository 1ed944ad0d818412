// The Clock's form at start-up and its six fields as DOS gives the time and date.
#include <gmock/gmock.h>

#include "accessory/clock/clock.h"
#include "accessory/clock/clock_form.h"
#include "accessory/platform/segment.h"
#include "accessory/spooler/spooler.h"
#include "tests/clock/clock_fixture.h"

namespace clock_test {
namespace {

using ::testing::ElementsAre;

// The order matches DisplayCase::texts and the order in which the fields are drawn, so one index i
// picks an object, its expected text and its drawing.
constexpr int16_t FIELDS[] = {CLOCK_HOUR,  CLOCK_MINUTE, CLOCK_AMPM,
                              CLOCK_MONTH, CLOCK_DAY,    CLOCK_YEAR};

// Expected texts carry their padding: hour, month and day are filled with a space, minute and year
// with a zero. 13:05 on 1986-03-07 gives " 1", "05", "pm", " 3", " 7", "86".
struct DisplayCase {
    const char* name;
    DosDate date;
    DosTime time;
    const char* texts[6];  // hour, minute, am/pm, month, day, year
};

// The rows sit on the edges of the conversion. Hours 0 and 12 both read "12" and differ only in am
// and pm, 13 wraps to " 1", and the year keeps its last two digits, so 1999 and 2099 both read
// "99" and 2000 reads "00".
const DisplayCase display_cases[] = {
    {"Midnight", {1986, 3, 7}, {0, 0, 0, 0}, {"12", "00", "am", " 3", " 7", "86"}},
    {"SevenPastMidnight", {1986, 3, 7}, {0, 7, 0, 0}, {"12", "07", "am", " 3", " 7", "86"}},
    {"MorningOneDigitHour", {1986, 3, 7}, {9, 5, 0, 0}, {" 9", "05", "am", " 3", " 7", "86"}},
    {"OneInTheMorning", {1986, 3, 7}, {1, 0, 0, 0}, {" 1", "00", "am", " 3", " 7", "86"}},
    {"LastMinuteOfTheMorning",
     {1986, 3, 7},
     {11, 59, 59, 99},
     {"11", "59", "am", " 3", " 7", "86"}},
    {"Noon", {1986, 3, 7}, {12, 0, 0, 0}, {"12", "00", "pm", " 3", " 7", "86"}},
    {"HalfPastNoon", {1986, 3, 7}, {12, 30, 0, 0}, {"12", "30", "pm", " 3", " 7", "86"}},
    {"TwelveFiftyNinePm", {1986, 3, 7}, {12, 59, 0, 0}, {"12", "59", "pm", " 3", " 7", "86"}},
    {"OnePm", {1986, 3, 7}, {13, 5, 0, 0}, {" 1", "05", "pm", " 3", " 7", "86"}},
    {"LastMinuteOfTheDay", {1986, 12, 31}, {23, 59, 0, 0}, {"11", "59", "pm", "12", "31", "86"}},
    {"FirstDayDosKnows", {1980, 1, 1}, {0, 0, 0, 0}, {"12", "00", "am", " 1", " 1", "80"}},
    {"LastDayOfTheCentury", {1999, 12, 31}, {23, 59, 0, 0}, {"11", "59", "pm", "12", "31", "99"}},
    {"FirstDayOf2000", {2000, 1, 1}, {0, 0, 0, 0}, {"12", "00", "am", " 1", " 1", "00"}},
    {"MarchFirst2001", {2001, 3, 1}, {8, 0, 0, 0}, {" 8", "00", "am", " 3", " 1", "01"}},
    {"LeapDay", {2024, 2, 29}, {18, 45, 0, 0}, {" 6", "45", "pm", " 2", "29", "24"}},
    {"LastDayDosKnows", {2099, 12, 31}, {23, 59, 0, 0}, {"11", "59", "pm", "12", "31", "99"}},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure, not
// the bytes of the struct.
void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class Display : public ClockTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(Display, ShowsTheSixFieldsAndRedrawsEachAlone) {
    const DisplayCase& c = GetParam();
    start_at(c.date, c.time);
    set_window_open(true);
    // Drop what was recorded before the refresh, so that drawn[i] below belongs to FIELDS[i].
    doubles().drawn.clear();
    clock_show_fields();
    std::vector<int16_t> drawn;
    for (const Drawn& d : doubles().drawn) drawn.push_back(d.object);
    // Object 12 also holds text but is no field, so a refresh must not draw it.
    EXPECT_THAT(drawn, ElementsAre(5, 7, 9, 13, 15, 18));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(text_of(FIELDS[i]), c.texts[i]) << "object " << FIELDS[i];
        // The recorded text was copied at the moment of drawing, while text_of reads the form as
        // it is now. Checking both catches a field drawn before its text was changed.
        EXPECT_EQ(doubles().drawn[i].text, c.texts[i]) << "object " << FIELDS[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Times, Display, ::testing::ValuesIn(display_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTest, FieldsAreBlankUntilTheFirstRefreshAndNothingIsDrawnWhileClosed) {
    start_at({1986, 3, 7}, {9, 5, 0, 0});
    for (int16_t k : FIELDS) EXPECT_EQ(text_of(k), "  ") << "object " << k;
    EXPECT_EQ(text_of(12), "   ");
    clock_show_fields();  // the window is closed: the texts change, nothing is drawn
    EXPECT_TRUE(doubles().drawn.empty());
    EXPECT_EQ(text_of(CLOCK_HOUR), " 9");
    // Object 12 keeps its three blanks: the refresh writes the six fields only.
    EXPECT_EQ(text_of(12), "   ");
}

// A field is drawn alone (depth 0), clipped to its own rectangle on the screen; a field being
// chosen has its state changed with the whole form as the clip.
TEST_F(ClockTest, FieldsAreRedrawnAloneInTheirOwnRectangles) {
    start_at({1986, 3, 7}, {9, 5, 0, 0});
    set_window_open(true);
    const FormObject* t = tree_objects(clock_tree);
    // The call log also holds the calls made during start-up; counting from here leaves only those
    // of the refresh.
    const std::size_t mark = desk().calls().size();
    clock_show_fields();
    int draws = 0;
    for (std::size_t i = mark; i < desk().calls().size(); ++i) {
        const auto& call = desk().calls()[i];
        if (call.opcode != 42) continue;
        ++draws;
        const int16_t k = call.in[0];
        EXPECT_EQ(call.in[1], 0);
        // A field's position is relative to the root, so the root's x and y are added to get the
        // screen rectangle that the call passes in words 2 to 5.
        EXPECT_EQ(
            std::vector<int16_t>(call.in.begin() + 2, call.in.begin() + 6),
            (std::vector<int16_t>{static_cast<int16_t>(t[0].x + t[k].x),
                                  static_cast<int16_t>(t[0].y + t[k].y), t[k].width, t[k].height}))
            << "object " << k;
    }
    EXPECT_EQ(draws, 6);

    type(CLOCK_DAY);  // code 15 chooses the day
    const desktop::CallRecord* change = nullptr;
    // There is no break, so the last state change in the log wins. The pointer stays good because
    // nothing below makes another desktop call.
    for (const auto& call : desk().calls())
        if (call.opcode == 47) change = &call;
    ASSERT_NE(change, nullptr);
    // The clip starts at the day's own corner but has the root's width and height. The last two
    // words are the new state and the request to redraw, which the obj_change double reads as
    // in(6) and in(7).
    EXPECT_EQ(std::vector<int16_t>(change->in.begin(), change->in.begin() + 8),
              (std::vector<int16_t>{CLOCK_DAY, 0, static_cast<int16_t>(t[0].x + t[CLOCK_DAY].x),
                                    static_cast<int16_t>(t[0].y + t[CLOCK_DAY].y), t[0].width,
                                    t[0].height, OS_SELECTED, 1}));
}

TEST_F(ClockTest, FormIsFixedUpInPixelsWithItsTextsLinked) {
    start_at({1986, 3, 7}, {9, 5, 0, 0});
    const FormObject* t = tree_objects(clock_tree);
    EXPECT_EQ(t[0].width, 128);
    // Sizes are written here as cells times the cell size plus extra pixels, the sum that
    // to_pixels in the fixture makes: two cells of 16 and 7 pixels are 39.
    EXPECT_EQ(t[0].height, 2 * 16 + 7);
    EXPECT_EQ(t[2].y, 16 + 4);
    EXPECT_EQ(t[CLOCK_YEAR].x, 11 * 8);
    EXPECT_EQ(t[CLOCK_YEAR].height, 16 + 3);
    EXPECT_EQ(t[CLOCK_YEAR].flags, OF_SELECTABLE | OF_LAST);
    // The six fields and object 12, in the order of clock_texts, so k pairs each object with its
    // buffer.
    constexpr int16_t text_objects[7] = {5, 7, 9, 12, 13, 15, 18};
    for (int k = 0; k < 7; ++k) {
        const FormObject& o = t[text_objects[k]];
        const auto* info = static_cast<const TextInfo*>(near_of(far_of_spec(o.spec), 28));
        ASSERT_NE(info, nullptr) << "text " << k;
        // The record must point at the clock_texts buffer itself. A refresh changes the characters
        // there, and the form shows them without being linked again.
        EXPECT_TRUE(far_equal(info->text, far_of(clock_texts[k]))) << "text " << k;
        EXPECT_EQ(info->template_text.offset, 0xffff);
        EXPECT_EQ(info->valid.segment, 0xffff);
        EXPECT_EQ(info->justify, 2);
    }
    // The root sits where start-up puts it, under the menu bar.
    EXPECT_EQ(t[0].x, 6);
    EXPECT_EQ(t[0].y, t[0].height + 2);
}

TEST_F(ClockTest, TimerEndsWithinTheFirstSecondOfTheNextMinute) {
    start_at({1986, 3, 7}, {10, 15, 42, 50});
    EXPECT_EQ(clock_timer_interval(0), 18000u);
    dos().clock().set_time({10, 16, 0, 0});
    EXPECT_EQ(clock_timer_interval(0), 60000u);
    dos().clock().set_time({10, 16, 59, 99});
    EXPECT_EQ(clock_timer_interval(0), 1000u);
    EXPECT_EQ(clock_timer_interval(1), 0u);  // jobs queued: the loop polls
}

// Colour words are the low 16 bits of an object's spec. The numbers in the objN names are indices
// into the form, and the last two members apply to the TextInfo records.
struct ColourCase {
    const char* name;
    int16_t planes;
    uint16_t mode_time, mode_alarm;  // colour words
    uint16_t alarm_state, alarm_colour;
    uint16_t obj4, obj6, obj8, obj10, obj14, obj16, obj17;
    uint16_t time_texts, date_texts;
};

// Only the single-plane row expects the alarm switch disabled at start. With two planes both modes
// share one colour word, so just the character, 9 or 10, tells them apart. Three and four planes
// expect the same colours.
const ColourCase colour_cases[] = {
    {"Monochrome", 1, 0x1100, 0x1200, OS_DISABLED, 0x1100, 0x1203, 0x1103, 0x1103, 0x1203, 0x1405,
     0x1405, 0x1405, 0x1103, 0x1405},
    {"TwoPlanes", 2, 0x1170, 0x1170, 0, 0x1170, 0x1273, 0x1173, 0x1173, 0x1273, 0x1172, 0x1172,
     0x1172, 0x1173, 0x1172},
    {"ThreePlanes", 3, 0x1170, 0x1270, 0, 0x1170, 0x1273, 0x1173, 0x1173, 0x1273, 0x1475, 0x1475,
     0x1475, 0x1173, 0x1175},
    {"FourPlanes", 4, 0x1170, 0x1270, 0, 0x1170, 0x1273, 0x1173, 0x1173, 0x1273, 0x1475, 0x1475,
     0x1475, 0x1173, 0x1175},
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class Colours : public ClockTest, public ::testing::WithParamInterface<ColourCase> {
  protected:
    // The plane count has to reach the fixture before start_at, which copies it into the options
    // of the new session.
    Colours() : ClockTest(GetParam().planes) {}
};

TEST_P(Colours, FollowTheScreensColourPlanes) {
    const ColourCase& c = GetParam();
    start_at({1986, 3, 7}, {9, 5, 0, 0});
    const FormObject* t = tree_objects(clock_tree);
    // Keeps the colour word and drops the upper half of the spec, for the objects of which only
    // the colour is checked.
    auto colour = [](uint32_t spec) { return static_cast<uint16_t>(spec & 0xffff); };
    EXPECT_EQ(mode_spec_time, clock_box(9, 0, c.mode_time));
    EXPECT_EQ(mode_spec_alarm, clock_box(10, 0, c.mode_alarm));
    EXPECT_EQ(t[CLOCK_MODE].spec, mode_spec_time);
    EXPECT_EQ(t[CLOCK_ALARM].state, c.alarm_state);
    EXPECT_EQ(t[CLOCK_ALARM].spec, clock_box(11, 0, c.alarm_colour));
    EXPECT_EQ(t[4].spec, clock_box(' ', 0, c.obj4));
    EXPECT_EQ(t[6].spec, clock_box(':', 0, c.obj6));
    EXPECT_EQ(colour(t[8].spec), c.obj8);
    EXPECT_EQ(colour(t[10].spec), c.obj10);
    EXPECT_EQ(t[14].spec, clock_box('/', 0, c.obj14));
    EXPECT_EQ(colour(t[16].spec), c.obj16);
    EXPECT_EQ(colour(t[17].spec), c.obj17);
    EXPECT_EQ(t[1].spec, clock_box(0, -4, 0x1201));  // the row backgrounds never change
    // The hour's TextInfo is the first of the seven records.
    const auto* infos = static_cast<const TextInfo*>(near_of(far_of_spec(t[5].spec), 7 * 28));
    // The seven records of 28 bytes lie end to end, so this one pointer, taken from object 5,
    // serves for all of them.
    ASSERT_NE(infos, nullptr);
    // Records 0 to 2 are hour, minute and am/pm; 3 to 6 are object 12, month, day and year, which
    // take the date's colour.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(infos[k].colour, k < 3 ? c.time_texts : c.date_texts) << "text " << k;
}

INSTANTIATE_TEST_SUITE_P(Screens, Colours, ::testing::ValuesIn(colour_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace clock_test
