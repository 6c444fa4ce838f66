#pragma once
// Named scenes built in code. Loading is deferred to the end of the tick: every object not
// marked dontDestroyOnLoad() is destroyed, then the builder runs.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nock {

class Engine;

class SceneManager {
  public:
    using Builder = std::function<void(Engine&)>;
    using LoadedListener = std::function<void(const std::string& name)>;

    void add(std::string name, Builder builder);
    bool has(std::string_view name) const;
    // Unknown names are refused with a log line. A later request in the same tick wins.
    void load(std::string_view name);
    const std::string& activeName() const { return active_; }
    bool loadPending() const { return !pending_.empty(); }
    // Called after each load, once the new scene's builder has run.
    void addLoadedListener(LoadedListener fn) { listeners_.push_back(std::move(fn)); }

  private:
    friend class Engine;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<LoadedListener> listeners_;
    std::string active_;
    std::string pending_;
};

}  // namespace nock
