// The window front-end with SDL's dummy video and audio drivers: it starts the desktop, shows
// it pixel for pixel (again whenever the host asks, at whatever size the window has), turns
// host mouse and keys into the desktop's input, asks before a close loses print jobs (in a
// question it draws over the desktop, which goes on meanwhile), shows the bell and the
// desktop's pointer forms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "accessory/calculator/calculator.h"
#include "accessory/forms/object_tree.h"
#include "accessory/platform/segment.h"
#include "desktop/dialogs/file_selector.h"
#include "desktop/screen/png.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/script/form_view.h"
#include "frontends/sdl/interactive.h"
#include "tests/sdl/window_input.h"

namespace {

constexpr uint32_t rgb_of(desktop::Rgb c) {
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

class InteractiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_RUNTIME_DIR", ::testing::TempDir().c_str(), 1);
        drive = std::filesystem::path(::testing::TempDir()) /
                ("zol_interactive_" + std::to_string(getpid()));
        std::filesystem::create_directories(drive);
        std::ofstream(drive / "A.TXT") << "hello\n";
        options.dos.drive_c = drive;
        session = std::make_unique<session::Session>(options);
        window.presenter.scale = 2;
        std::string error;
        front = sdl::Interactive::open(*session, window, error);
        ASSERT_TRUE(front) << error;
        front->start();
    }
    void TearDown() override {
        front.reset();
        session.reset();
        std::filesystem::remove_all(drive);
    }
    void handle(const SDL_Event& e) {
        front->handle(e);
        front->refresh();
    }
    void window_event(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        handle(e);
    }
    // How many pixels of the screen's picture at (left, top), `scale` times as large, differ.
    int differing(const sdl::Presenter::Picture& picture, int left, int top, int scale,
                  bool inverted = false) {
        const auto image = desktop::screen_image(session->desktop().display().screen());
        int wrong = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint32_t want = rgb_of(image.pixels[static_cast<std::size_t>(y) * 640 + x]);
                for (int i = 0; i < scale * scale; ++i) {
                    const int px = left + scale * x + i % scale, py = top + scale * y + i / scale;
                    const uint32_t got =
                        picture.rgb[static_cast<std::size_t>(py) * picture.width + px];
                    wrong += got != (inverted ? want ^ 0xffffffu : want);
                }
            }
        return wrong;
    }
    // Fills the window with what another window would leave there.
    void scribble() {
        SDL_Surface* surface = SDL_GetWindowSurface(front->presenter().window());
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 255));
        SDL_UpdateWindowSurface(front->presenter().window());
    }
    void queue_jobs(int jobs, const char* file = "C:\\A.TXT") {
        print_service::PrintRequester requester(session->desktop());
        for (int i = 0; i < jobs; ++i) ASSERT_EQ(requester.send({file}), "");
        front->refresh();
        ASSERT_EQ(session->queued_print_jobs(), jobs);  // LPT1 is off line: they stay queued
    }
    // Opens a tool from the Desk menu by its entry's text.
    void choose(const std::string& entry) {
        ASSERT_TRUE(window_input::choose(*front, *session, entry)) << entry;
    }
    void close_window() { window_event(SDL_WINDOWEVENT_CLOSE); }
    // The texts of a tool's form, one after another.
    std::string form_texts(std::string_view title) {
        const auto w = script::find_window(session->desktop(), title);
        if (!w || !w->tree) return "";
        std::string all;
        for (const auto& o : script::form_objects(session->desktop().memory(), *w->tree))
            all += o.text + "|";
        return all;
    }
    // The window's pixel at a screen position (the window shows it twice as large).
    uint32_t shown_at(const sdl::Presenter::Picture& picture, int x, int y) {
        return picture.rgb[static_cast<std::size_t>(2 * y) * picture.width + 2 * x];
    }
    // Whether the window shows the quit question's box over the desktop.
    bool question_drawn() {
        const auto box = front->question().box();
        const auto picture = front->presenter().read_back();
        return front->question().showing() && shown_at(picture, box.x, box.y) == 0 &&
               shown_at(picture, box.x + 4, box.y + 4) == 0xffffff &&
               shown_at(picture, box.x + box.w - 1, box.y + box.h - 1) == 0;
    }
    // A click of the left button at a screen position.
    void click(int x, int y) { window_input::click(*front, x, y); }
    void type(SDL_Scancode key, uint16_t modifiers = KMOD_NONE) {
        window_input::key(*front, key, modifiers);
    }

    std::filesystem::path drive;
    session::SessionOptions options;
    sdl::InteractiveOptions window;
    std::unique_ptr<session::Session> session;
    std::unique_ptr<sdl::Interactive> front;
};

TEST_F(InteractiveTest, TheWindowShowsTheScreenPixelForPixel) {
    const auto picture = front->presenter().read_back();
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 800);
    EXPECT_EQ(differing(picture, 0, 0, 2), 0);
}

TEST_F(InteractiveTest, TheLastFrameIsShownAgainWheneverTheHostAsks) {
    const SDL_WindowEventID asks[] = {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN,
                                      SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MAXIMIZED,
                                      SDL_WINDOWEVENT_RESTORED};
    for (const SDL_WindowEventID id : asks) {
        scribble();
        window_event(id);
        EXPECT_EQ(differing(front->presenter().read_back(), 0, 0, 2), 0) << int{id};
    }
    // The full-screen key: whatever size the window has then, the picture is whole at once.
    scribble();
    type(SDL_SCANCODE_F11);
    const auto picture = front->presenter().read_back();
    const int scale = front->presenter().scale();
    EXPECT_EQ(differing(picture, (picture.width - 640 * scale) / 2,
                        (picture.height - 400 * scale) / 2, scale),
              0);
}

TEST_F(InteractiveTest, AResizedWindowShowsTheLargestWholeScaleCentredInAPlainBorder) {
    struct Case {
        int width, height;
        int scale, left, top;
    };
    const Case cases[] = {
        {640, 400, 1, 0, 0},       {1000, 400, 1, 180, 0},  {1500, 900, 2, 110, 50},
        {1919, 1200, 2, 319, 200}, {2000, 1300, 3, 40, 50},
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(front->presenter().window(), c.width, c.height);
        window_event(SDL_WINDOWEVENT_SIZE_CHANGED);
        const auto picture = front->presenter().read_back();
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        EXPECT_EQ(front->presenter().scale(), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(differing(picture, c.left, c.top, c.scale), 0) << c.width << "x" << c.height;
        // The border is one plain colour, the same in each corner.
        if (c.left > 0 || c.top > 0) {
            const uint32_t corner = picture.rgb[0];
            EXPECT_EQ(picture.rgb.back(), corner);
            EXPECT_EQ(picture.rgb[static_cast<std::size_t>(c.width - 1)], corner);
        }
        // The mouse finds the screen where it is drawn.
        const auto inside =
            front->presenter().to_screen(c.left + c.scale * 100, c.top + c.scale * 50);
        ASSERT_TRUE(inside.has_value());
        EXPECT_EQ(*inside, (std::pair<int16_t, int16_t>{100, 50}));
        if (c.left > 0) {
            EXPECT_FALSE(front->presenter().to_screen(c.left - 1, c.top));
        }
    }
}

TEST_F(InteractiveTest, ClosingTheWindowWithJobsQueuedAsksFirst) {
    enum class Then { nothing, enter, escape, click_quit, click_cancel, close_again, ctrl_q };
    struct Case {
        int jobs;
        bool yes_option, ctrl_q_first;
        Then then;
        bool asks, quits;
    };
    const Case cases[] = {
        {0, false, false, Then::nothing, false, true},  // nothing to lose
        {2, false, false, Then::nothing, true, false},  // the question waits for an answer
        {2, false, false, Then::escape, true, false},   // "Cancel"
        {2, false, false, Then::click_cancel, true, false},
        {2, false, false, Then::enter, true, true},  // "Quit now"
        {2, false, false, Then::click_quit, true, true},
        {2, false, false, Then::close_again, true, true},  // the user insists
        {2, false, true, Then::ctrl_q, true, true},        // Ctrl+Q asks as closing does
        {2, false, true, Then::escape, true, false},
        {1, true, false, Then::nothing, false, true},  // --yes
    };
    for (const Case& c : cases) {
        TearDown();
        window.quit_without_asking = c.yes_option;
        SetUp();
        queue_jobs(c.jobs);
        if (c.ctrl_q_first)
            type(SDL_SCANCODE_Q, KMOD_LCTRL);
        else
            close_window();
        const auto asked = front->question();
        EXPECT_EQ(asked.showing(), c.asks) << c.jobs;
        if (c.asks) {
            EXPECT_EQ(asked.question(),
                      "2 print jobs are still queued. Quit now keeps them for the next start.");
            EXPECT_TRUE(question_drawn());
        }
        const auto at = [](desktop::Rect r) { return std::pair{r.x + r.w / 2, r.y + r.h / 2}; };
        switch (c.then) {
            case Then::nothing:
                break;
            case Then::enter:
                type(SDL_SCANCODE_RETURN);
                break;
            case Then::escape:
                type(SDL_SCANCODE_ESCAPE);
                break;
            case Then::click_quit:
                click(at(asked.quit_button()).first, at(asked.quit_button()).second);
                break;
            case Then::click_cancel:
                click(at(asked.cancel_button()).first, at(asked.cancel_button()).second);
                break;
            case Then::close_again:
                close_window();
                break;
            case Then::ctrl_q:
                type(SDL_SCANCODE_Q, KMOD_LCTRL);
                break;
        }
        EXPECT_EQ(front->quitting(), c.quits) << c.jobs << " " << static_cast<int>(c.then);
        if (!c.quits && c.then != Then::nothing) {
            // Cancelled: the question is gone from the window, the desktop takes keys again.
            EXPECT_FALSE(front->question().showing());
            EXPECT_EQ(differing(front->presenter().read_back(), 0, 0, 2), 0);
        }
    }
    EXPECT_EQ(sdl::quit_question(1),
              "1 print job is still queued. Quit now keeps it for the next start.");
}

TEST_F(InteractiveTest, TheQuitQuestionLeavesTheDesktopRunningAndGoesWithTheJobs) {
    TearDown();
    options.dos.start_time = machine::dos::DosTime{9, 0, 50, 0};  // the next minute in 10 s
    options.printers.ports[0] = {
        {host::SinkSpec::Kind::file, (drive / "lpt1.prn").string()}, 1000, 64};
    SetUp();
    {
        std::ofstream job(drive / "LONG.TXT");
        for (int line = 0; line < 600; ++line) job << "A line of a job that takes 20 s\r\n";
    }
    choose("  Clock");
    const std::string clock_before = form_texts("Clock");
    queue_jobs(1, "C:\\LONG.TXT");
    close_window();
    ASSERT_TRUE(question_drawn());
    // Another application's request is taken meanwhile, and the question counts it.
    print_service::PrintRequester other(session->desktop());
    EXPECT_EQ(other.send({"C:\\A.TXT"}), "");
    session->scheduler().run_for_ms(500);
    front->refresh();
    EXPECT_EQ(front->question().question(),
              "2 print jobs are still queued. Quit now keeps them for the next start.");
    // The desktop goes on under the question: the printer takes the job's bytes, the Clock
    // turns to the next minute, and the question stays in front of it all.
    uint64_t printed = 0;
    int growing = 0;
    while (session->queued_print_jobs() > 0 && !front->quitting()) {
        ASSERT_TRUE(question_drawn());
        session->scheduler().run_for_ms(500);  // the desktop's half second, in virtual time
        front->refresh();
        const uint64_t now = session->printers().port(0).accepted();
        growing += now > printed;
        printed = now;
        ASSERT_LT(session->machine().time().now_us(), 60'000'000u) << "the job never ended";
    }
    EXPECT_GT(growing, 30);  // 20 s of printing, a look every half second
    EXPECT_NE(form_texts("Clock"), clock_before);
    // The jobs are done: the window closes, as the user asked.
    front->refresh();
    EXPECT_TRUE(front->quitting());
}

TEST_F(InteractiveTest, ASignalQuitsWithoutAsking) {
    queue_jobs(2);
    SDL_Event e{};
    e.type = SDL_QUIT;  // what SDL makes of SIGTERM
    handle(e);
    EXPECT_TRUE(front->quitting());
    EXPECT_FALSE(front->question().showing());
}

TEST_F(InteractiveTest, TheBellFlashesThePictureBriefly) {
    machine::Registers r;
    r.set_ah(0x02);  // DOS: display the character in DL
    r.dx = 0x07;
    session->machine().interrupt(0x21, r);
    front->refresh();
    EXPECT_TRUE(front->visual_bell_showing());
    EXPECT_EQ(differing(front->presenter().read_back(), 0, 0, 2, true), 0);
    EXPECT_LE(front->sleep_ms(), 150u);  // the loop wakes to end it
    session->machine().time().advance_by_us(150'000);
    front->refresh();
    EXPECT_FALSE(front->visual_bell_showing());
    EXPECT_EQ(differing(front->presenter().read_back(), 0, 0, 2), 0);
}

TEST_F(InteractiveTest, F12SavesTheScreenNeverOverAnEarlierPicture) {
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(drive);
    std::ofstream("zol-screenshot-1.png") << "an earlier one";
    type(SDL_SCANCODE_F12);
    type(SDL_SCANCODE_F12);
    std::filesystem::current_path(here);
    std::ifstream earlier(drive / "zol-screenshot-1.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier one");
    for (const char* name : {"zol-screenshot-2.png", "zol-screenshot-3.png"}) {
        const auto shot = desktop::read_png((drive / name).string());
        ASSERT_TRUE(shot.error.empty()) << name << ": " << shot.error;
        EXPECT_TRUE(shot.pixels ==
                    desktop::screen_image(session->desktop().display().screen()).pixels);
    }
}

TEST_F(InteractiveTest, TheDesktopsPointerFormsBecomeHostCursors) {
    using Form = desktop::Pointer::Form;
    struct Case {
        Form form;
        int hides;
        SDL_SystemCursor cursor;
        bool visible;
    };
    const Case cases[] = {
        {Form::busy, 0, SDL_SYSTEM_CURSOR_WAIT, true},
        {Form::pointing_hand, 0, SDL_SYSTEM_CURSOR_HAND, true},
        {Form::text, 0, SDL_SYSTEM_CURSOR_IBEAM, true},
        {Form::thin_cross, 1, SDL_SYSTEM_CURSOR_CROSSHAIR, false},
        {Form::other, 0, SDL_SYSTEM_CURSOR_ARROW, true},
        {Form::arrow, 0, SDL_SYSTEM_CURSOR_ARROW, true},
    };
    auto& pointer = session->desktop().display().pointer;
    for (const Case& c : cases) {
        pointer.form = c.form;
        pointer.hide_count = c.hides;
        front->refresh();
        EXPECT_EQ(front->presenter().cursor(), c.cursor) << static_cast<int>(c.form);
        EXPECT_EQ(front->presenter().cursor_visible(), c.visible) << static_cast<int>(c.form);
    }
}

TEST_F(InteractiveTest, TheDeskMenuOpensTheCalculatorAndTheKeypadComputes) {
    choose("  Calculator");
    ASSERT_NE(calc_window, 0);
    EXPECT_EQ(session->desktop().windows().top(), calc_window);

    for (auto key :
         {SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_3, SDL_SCANCODE_EQUALS})
        type(key);
    // The display is object 1 of the calculator's form; its text is the result.
    const FormObject& display = tree_objects(calc_tree)[1];
    const auto* info =
        static_cast<const TextInfo*>(near_of(far_of_spec(display.spec), sizeof(TextInfo)));
    ASSERT_NE(info, nullptr);
    const auto* text = static_cast<const char*>(near_of(info->text, 16));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text + std::string(text).find_first_not_of(' '), "5");
}

}  // namespace

// The wheel moves the file selector's list three lines a notch, as clicks on its arrows that
// a recording keeps; without a selector it does nothing.
TEST_F(InteractiveTest, TheWheelScrollsTheFileSelector) {
    for (int i = 0; i < 20; ++i) std::ofstream(drive / ("F" + std::to_string(i) + ".TXT")) << "x";
    const auto wheel = [this](int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        handle(e);
    };
    wheel(-1);  // no selector: nothing happens, nothing breaks
    auto& desk = session->desktop();
    for (const auto& e : desk.accessory_menu())
        if (e.text == "  Print Spooler") desk.input().choose_menu_entry(e.id);
    front->refresh();
    // "Add Name..." lies 2 cells right of and 14 cells below the spooler's form's corner.
    const desktop::Rect work = desk.windows().find(desk.top_window())->work();
    click(work.x + 2 * 8 + 40, work.y + 14 * 16 + 8);
    const auto* selector = dynamic_cast<const desktop::FileSelector*>(desk.display().dialog.get());
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->entries().size(), 21u);
    struct Step {
        int notches, first_shown;
    };
    for (const Step& s : {Step{-1, 3}, Step{-2, 9}, Step{-5, 12}, Step{1, 9}, Step{4, 0}}) {
        wheel(s.notches);
        EXPECT_EQ(selector->first_shown(), s.first_shown) << s.notches;
    }
}
