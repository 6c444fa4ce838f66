#pragma once
// What a desktop window is expected to do by itself: F11 and Alt+Enter switch full screen, and
// while it is minimised nothing is drawn and each tick waits for the window to come back, so a
// game left in the task bar costs next to no CPU. A still screen is not drawn either (see
// FrameChange); the window asks for its picture again when it is uncovered, resized or restored.
#include <atomic>

#include "engine/core/EngineSystem.h"

namespace nock {

class Engine;

class DesktopWindow : public EngineSystem {
  public:
    // Longest wait of one tick while minimised; any window event ends it at once.
    static constexpr int kIdleWaitMs = 100;

    DesktopWindow(Engine& engine, bool fullscreen);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen();
    bool idle() const { return idle_; }

    // EngineSystem: after the input step, which reads the keys and window events.
    void beforeUpdate() override;
    void afterLateUpdate() override;
    int systemOrder() const override { return -90; }

  private:
    Engine& engine_;
    bool fullscreen_;
    bool idle_ = false;
    std::atomic<bool> exposed_{false};  // part of the window's picture was lost (set on any thread)
};

}  // namespace nock
