#pragma once
// A named recipe for an object: builds components and children onto a fresh object.
#include <functional>
#include <string>

namespace nock {

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace nock
