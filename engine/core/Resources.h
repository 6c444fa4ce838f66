#pragma once
// Templates and typed assets by path ("Levels/Level_3", "Sounds/sfx_coin").
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/Template.h"

namespace nock {

class Resources {
  public:
    void addTemplate(std::string path, Template tmpl);
    const Template* findTemplate(std::string_view path) const;  // nullptr when absent

    // One table per type (const or not: add<const Art> and find<const Art> meet).
    template <class T>
    void add(std::string path, std::shared_ptr<T> asset) {
        using Plain = std::remove_const_t<T>;
        assets_[std::type_index(typeid(Plain))][std::move(path)] =
            std::const_pointer_cast<Plain>(std::move(asset));
    }
    template <class T>
    std::shared_ptr<T> find(std::string_view path) const {
        using Plain = std::remove_const_t<T>;
        auto byType = assets_.find(std::type_index(typeid(Plain)));
        if (byType == assets_.end()) return nullptr;
        auto it = byType->second.find(path);
        if (it == byType->second.end()) return nullptr;
        return std::static_pointer_cast<Plain>(it->second);
    }

  private:
    std::map<std::string, Template, std::less<>> templates_;
    std::map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>> assets_;
};

}  // namespace nock
