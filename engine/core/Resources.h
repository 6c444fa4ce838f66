#pragma once
// Templates and typed assets by path ("Levels/Level_3", "Sounds/sfx_coin").
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Template.h"

namespace nock {

class Resources {
public:
    void addTemplate(std::string path, Template tmpl);
    const Template* findTemplate(std::string_view path) const;  // nullptr when absent

    template <class T>
    void add(std::string path, std::shared_ptr<T> asset) {
        assets_[std::type_index(typeid(T))][std::move(path)] = std::move(asset);
    }
    template <class T>
    std::shared_ptr<T> find(std::string_view path) const {
        auto byType = assets_.find(std::type_index(typeid(T)));
        if (byType == assets_.end()) return nullptr;
        auto it = byType->second.find(path);
        return it == byType->second.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

private:
    std::map<std::string, Template, std::less<>> templates_;
    std::map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>> assets_;
};

}  // namespace nock
