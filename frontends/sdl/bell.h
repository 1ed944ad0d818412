#pragma once
// The console bell as a short tone on the host's sound device. Without a sound device it
// stays silent; nothing else depends on it.
#include <SDL2/SDL.h>

namespace sdl_frontend {

class Bell {
public:
    Bell();
    ~Bell();
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;

    bool available() const { return device_ != 0; }
    void ring(int times = 1);

private:
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 22050;
};

}  // namespace sdl_frontend
