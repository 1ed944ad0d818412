// The least an SDL program does to show a window: open a 640x400 window, show one frame
// through its surface and close it; with a number of milliseconds, it then waits for events
// that long, as an idle program would. A yardstick for zol's start-up, memory and wake-ups.
#include <SDL2/SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    const int idle_ms = argc > 1 ? std::atoi(argv[1]) : 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as zol's window does
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 400, 0);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 128, 128));
    SDL_UpdateWindowSurface(window);
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(idle_ms);
    for (Uint32 now = SDL_GetTicks(); !SDL_TICKS_PASSED(now, end); now = SDL_GetTicks()) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(end - now)) && e.type == SDL_QUIT) break;
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
