#pragma once
// A process's resident memory from Linux's /proc, for the soak test and the server benchmarks.
#include <fstream>
#include <string>

namespace nock::testing {

// VmRSS in KiB from a status file ("/proc/self/status", "/proc/<pid>/status"); 0 if unreadable.
inline long residentKiBFrom(const std::string& statusFile) {
    std::ifstream status(statusFile);
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

}  // namespace nock::testing
