/*
 * Rings are computed as 16-bit samples and queued on an SDL device that is opened on demand.
 * ring() returns at once while SDL plays the queue, so the owner has to call settle() from time to
 * time for the device to be closed. Each successful open holds one count of SDL's audio subsystem,
 * which close() gives back.
 */
#include "frontends/sdl/bell.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace sdl {

namespace {
constexpr double TONE_HZ = 880.0;
constexpr double TONE_SECONDS = 0.12, GAP_SECONDS = 0.08;

// ALSA's library prints its own errors (eight lines for a missing card) each time a device is
// tried; SDL opens the same library later, so a handler set here quiets SDL's tries too.
extern "C" void alsa_says_nothing(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
    // The static's initialiser runs once, whatever the number of opens. The library is left
    // loaded, as the handler is kept inside it.
    static const bool done = [] {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        auto set = reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(alsa_says_nothing);
        return true;
    }();
    (void)done;
}
}  // namespace

Bell::~Bell() {
    close();
}

bool Bell::open() {
    if (device_ != 0) return true;
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return no_device(SDL_GetError());
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    // With no changes allowed, SDL converts for the hardware itself, and mono 16-bit samples can
    // be queued as they are.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        // Copied before the subsystem is shut down, which could change SDL's error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return no_device(why);
    }
    rate_ = have.freq;
    // SDL opens a device paused; without this the queue would never drain.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool Bell::no_device(const std::string& why) {
    if (!said_)
        std::fprintf(stderr, "zol: no sound device (%s); the bell only flashes\n", why.c_str());
    said_ = true;
    return false;
}

void Bell::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void Bell::settle() {
    if (device_ != 0 && SDL_GetQueuedAudioSize(device_) == 0) close();
}

void Bell::ring(int times) {
    if (times <= 0 || !open()) return;
    // At 22050 samples a second a tone is about 2646 samples and a gap 1764, so each ring lasts
    // 0.2 seconds.
    const int tone = static_cast<int>(rate_ * TONE_SECONDS);
    const int gap = static_cast<int>(rate_ * GAP_SECONDS);
    std::vector<int16_t> samples;
    samples.reserve(static_cast<std::size_t>((tone + gap) * times));
    for (int t = 0; t < times; ++t) {
        for (int i = 0; i < tone; ++i) {
            // The last 10 ms, some 220 samples, fall in a straight line towards zero; before that
            // the quotient exceeds 1 and is capped.
            const double fade = std::min(1.0, (tone - i) / (rate_ * 0.01));  // no click at the end
            samples.push_back(
                static_cast<int16_t>(6000 * fade * std::sin(2 * M_PI * TONE_HZ * i / rate_)));
        }
        samples.insert(samples.end(), static_cast<std::size_t>(gap), 0);
    }
    // SDL copies the samples, so the vector may go; a ring during another is queued behind it.
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

}  // namespace sdl
