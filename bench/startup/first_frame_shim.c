// Preloaded into the game by startup_times.py: at the first frame shown (SDL_RenderPresent) it
// prints the time since NOCK_T0_NS (CLOCK_MONOTONIC, set by the launcher just before exec) and
// leaves at once, so shutdown costs stay out of the figure.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer* renderer) {
    void (*real)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* t0 = getenv("NOCK_T0_NS");
    long long start = t0 ? atoll(t0) : 0;
    long long ns = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    fprintf(stderr, "first-frame-ms %.1f\n", (double)(ns - start) / 1e6);
    fflush(stderr);
    _exit(0);
}
