#pragma once
// A fresh temporary folder, removed with everything in it at the end of the test. Header-only so
// any test program can use it.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

namespace nock::testing {

class TempDir {
  public:
    TempDir() {
        static std::atomic<int> counter{0};
        std::random_device rd;
        path_ =
            std::filesystem::temp_directory_path() / ("nock-test-" + std::to_string(getpid()) + "-" +
                                                      std::to_string(rd()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace nock::testing
