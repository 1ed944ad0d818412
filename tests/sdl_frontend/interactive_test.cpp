// The window front-end with SDL's dummy video and audio drivers: it starts the desktop, shows
// it pixel for pixel, and turns host mouse and keys into the desktop's input.
#include <gtest/gtest.h>

#include <cstdlib>

#include "accessory/calculator/calculator.h"
#include "accessory/forms/object_tree.h"
#include "accessory/platform/segment.h"
#include "desktop/screen/png.h"
#include "frontends/sdl/interactive.h"

namespace {

// Each test starts with its own session and a front-end opened on it at scale 2, so one screen
// pixel fills a 2 by 2 block of the window. Input goes in as hand-filled SDL events, each followed
// by a refresh so that its effect is there before the next one. Results are read from the window's
// picture or straight from the session's desktop and the calculator's own data.
class InteractiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the front-end opens, because SDL looks up the driver names when it
        // initialises. The final 1 replaces a value already exported by the shell.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_RUNTIME_DIR", ::testing::TempDir().c_str(), 1);
        session = std::make_unique<session::Session>(options);
        sdl_frontend::InteractiveOptions window;
        window.display.scale = 2;
        std::string error;
        front = sdl_frontend::Interactive::open(*session, window, error);
        ASSERT_TRUE(front) << error;
        front->start();
    }
    void TearDown() override {
        // The front-end was opened on *session, so it goes before the session does.
        front.reset();
        session.reset();
    }
    // A click of the left button at a screen position (the window shows it twice as large).
    void click(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        // Aims inside the doubled pixel: x = 10 gives 21, and 21 / 2 is 10 again.
        e.button.x = 2 * x + 1;
        e.button.y = 2 * y + 1;
        front->handle(e);
        front->refresh();
        e.type = SDL_MOUSEBUTTONUP;
        front->handle(e);
        front->refresh();
    }
    void type(SDL_Scancode key, uint16_t modifiers = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = key;
        e.key.keysym.mod = modifiers;
        front->handle(e);
        front->refresh();
    }

    session::SessionOptions options;
    std::unique_ptr<session::Session> session;
    std::unique_ptr<sdl_frontend::Interactive> front;
};

TEST_F(InteractiveTest, TheWindowShowsTheScreenPixelForPixel) {
    const auto picture = front->display().read_back();
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 800);
    const auto image = desktop::screen_image(session->desktop().display().screen());
    int differing = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            const auto want = image.pixels[static_cast<std::size_t>(y) * 640 + x];
            // One sample per block, its top left pixel: screen (3, 1) is read at row 2, column 6,
            // index 2 * 1280 + 6 = 2566.
            const uint32_t got = picture.rgb[static_cast<std::size_t>(2 * y) * 1280 + 2 * x];
            differing += got != ((uint32_t{want.r} << 16) | (uint32_t{want.g} << 8) | want.b);
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(InteractiveTest, TheDeskMenuOpensTheCalculatorAndTheKeypadComputes) {
    auto& menu = session->desktop().menu_bar();
    const auto title = menu.desk_title();
    click(title.x + title.w / 2, title.y + title.h / 2);
    ASSERT_TRUE(menu.is_open());
    const auto lines = menu.lines();
    // 0 doubles as "not found", so the assertion below stops the test before a wrong line is
    // clicked.
    std::size_t calculator = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "  Calculator") calculator = i;
    ASSERT_NE(calculator, 0u);
    const auto line = menu.line(calculator);
    click(line.x + line.w / 2, line.y + line.h / 2);
    ASSERT_NE(calc_window, 0);
    EXPECT_EQ(session->desktop().windows().top(), calc_window);

    for (auto key : {SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_3,
                     SDL_SCANCODE_EQUALS})
        type(key);
    // The display is object 1 of the calculator's form; its text is the result.
    const FormObject& display = tree_objects(calc_tree)[1];
    const auto* info = static_cast<const TextInfo*>(near_of(far_of_spec(display.spec), sizeof(TextInfo)));
    ASSERT_NE(info, nullptr);
    const auto* text = static_cast<const char*>(near_of(info->text, 16));
    ASSERT_NE(text, nullptr);
    // Leading blanks are skipped, so a right-aligned "   5" still compares equal to "5".
    EXPECT_STREQ(text + std::string(text).find_first_not_of(' '), "5");
}

}  // namespace
