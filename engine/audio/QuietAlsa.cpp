#include "engine/audio/QuietAlsa.h"

#include <dlfcn.h>

namespace nock {
namespace {

using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(Handler);

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

SetHandler setter(void* p) {
    return reinterpret_cast<SetHandler>(p);
}

}  // namespace

// Reached through dlopen, so ALSA is no build dependency.
QuietAlsa::QuietAlsa() {
    alsa_ = dlopen("libasound.so.2", RTLD_LAZY);
    if (alsa_) set_ = dlsym(alsa_, "snd_lib_error_set_handler");
    if (set_) setter(set_)(&ignoreAlsa);
}

QuietAlsa::~QuietAlsa() {
    if (set_) setter(set_)(nullptr);  // ALSA's own reporting again, for trouble while playing
    if (alsa_) dlclose(alsa_);
}

}  // namespace nock
