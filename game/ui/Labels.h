#pragma once
// Sets a text widget that a scene may not have (a missing one is left alone).
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

inline void SetLabel(const nock::Ref<nock::Text>& label, const std::string& text) {
    if (nock::Text* t = label.get()) t->setText(text);
}
