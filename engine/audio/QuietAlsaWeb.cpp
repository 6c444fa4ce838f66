// A browser has no ALSA to quiet, and dlopen would abort the page.
#include "engine/audio/QuietAlsa.h"

namespace nock {

QuietAlsa::QuietAlsa() = default;
QuietAlsa::~QuietAlsa() = default;

}  // namespace nock
