// The bell where there is no sound device: it says so once, in its own words, and the sound
// library's own error lines (eight a ring) are not printed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "frontends/sdl/bell.h"

namespace {

TEST(Bell, WithoutASoundDeviceItSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "zol-no-such-card", 1);  // no device, even where the machine has one
    ::testing::internal::CaptureStderr();
    {
        sdl::Bell bell;
        bell.ring(5);
        bell.ring(1);
        bell.settle();
        EXPECT_FALSE(bell.sounding());
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    unsetenv("ALSA_CARD");
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    EXPECT_EQ(said.rfind("zol: no sound device (", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

}  // namespace
