#pragma once
// The console bell as a short tone on the host's sound device. The device is opened for a
// ring and closed once the tone has played, so an idle desktop keeps no audio thread awake.
// Without a sound device the bell stays silent and says so once; nothing else depends on it.
#include <SDL2/SDL.h>

#include <string>

namespace sdl {

class Bell {
  public:
    Bell() = default;
    ~Bell();
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;

    void ring(int times = 1);
    // Closes the device when what was rung has played.
    void settle();
    bool sounding() const { return device_ != 0; }

  private:
    bool open();
    void close();
    bool no_device(const std::string& why);  // says why, the first time; false

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 22050;
    bool said_ = false;
};

}  // namespace sdl
