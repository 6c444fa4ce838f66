/*
 * Keeps templates by path; adding to a taken path assigns in place, so pointers found earlier see
 * the new template.
 */
#include "engine/core/Resources.h"

namespace nock {

void Resources::addTemplate(std::string path, Template tmpl) {
    templates_.insert_or_assign(std::move(path), std::move(tmpl));
}

const Template* Resources::findTemplate(std::string_view path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
}

}  // namespace nock
