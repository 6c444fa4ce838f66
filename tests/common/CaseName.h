#pragma once
// Readable names for table cases, so ctest and gtest list "Shots/ArrowFlight.X/30_deg_at_12"
// rather than an index or the case's bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace nock::test {

// Letters and digits are kept, '-' reads "minus", every other run of characters becomes one '_'.
inline std::string caseName(std::string_view text) {
    std::string out;
    for (char ch : text) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            out += ch;
        } else if (ch == '-') {
            if (!out.empty() && out.back() != '_') out += '_';
            out += "minus";
        } else if (out.empty() || out.back() != '_') {
            out += '_';
        }
    }
    return out.empty() ? "empty" : out;
}

// Name generator from the parameter's printed form (its PrintTo, or the value itself).
struct PrintedCaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return caseName(::testing::PrintToString(info.param));
    }
};

}  // namespace nock::test
