#pragma once
// Named delayed and repeating invocations on game time. Internal to the engine.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace nock {

class Component;
class Time;

class InvokeScheduler {
  public:
    explicit InvokeScheduler(Time& time) : time_(time) {}

    void add(Component& owner, std::string_view name, double delay, double rate, std::function<void()> fn);
    void cancel(Component& owner, std::string_view name);
    void cancelAll(Component& owner);
    bool isInvoking(const Component& owner, std::string_view name) const;
    void tick();

  private:
    struct Entry {
        Component* owner = nullptr;
        std::string name;
        std::int64_t dueUnits = 0;
        std::int64_t rateUnits = 0;  // 0: once
        std::function<void()> fn;
        bool live = true;
    };
    void retire(Entry& e);

    Time& time_;
    std::deque<Entry> entries_;  // a deque: adding from inside a call keeps references valid
    std::size_t dead_ = 0;
};

}  // namespace nock
