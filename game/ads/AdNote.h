#pragma once
// How the ads open the note popup with a note identifier. The screens sit above the ads, so the
// note dialog registers the opener when it is made.
#include <functional>
#include <string>

#include "engine/core/Log.h"

struct AdNote {
    static inline std::function<void(const std::string& id)> Opener;

    static void Open(const std::string& id) {
        if (Opener)
            Opener(id);
        else
            nock::logLine("ads: no note to open for " + id);
    }
};
