// The libFuzzer entry point of one decoder; NOCK_FUZZ_TARGET names it (see fuzz/CMakeLists.txt).
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzChecks.h"

namespace {
const fuzz_checks::Target& target() {
    static const fuzz_checks::Target* found = [] {
        for (const auto& t : fuzz_checks::Targets())
            if (std::string_view(t.name) == NOCK_FUZZ_TARGET) return &t;
        std::fprintf(stderr, "no fuzz target named %s\n", NOCK_FUZZ_TARGET);
        std::abort();
    }();
    return *found;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The decoders log what they refuse; millions of such lines would only slow the search.
    nock::setLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::string fault = target().check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", NOCK_FUZZ_TARGET, fault.c_str());
        std::abort();
    }
    return 0;
}
