// Preloaded into the game by startup_times.py: at each frame shown (SDL_RenderPresent) it prints
// the time since NOCK_T0_NS (CLOCK_MONOTONIC, set by the launcher just before exec) and the CPU
// time the calling (main) thread has used so far, which the machine's load hardly moves; after
// NOCK_FRAMES frames (1 by default) it leaves at once, so shutdown costs stay out of the figures.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

static int frames;

void SDL_RenderPresent(SDL_Renderer* renderer) {
    void (*real)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* t0 = getenv("NOCK_T0_NS");
    const char* last = getenv("NOCK_FRAMES");
    long long start = t0 ? atoll(t0) : 0;
    long long ns = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    struct timespec cpu;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    fprintf(stderr, "frame-ms %.1f %.1f\n", (double)(ns - start) / 1e6,
            (double)cpu.tv_sec * 1e3 + (double)cpu.tv_nsec / 1e6);
    fflush(stderr);
    if (++frames >= (last ? atoi(last) : 1)) _exit(0);
}
