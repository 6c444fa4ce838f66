#pragma once
// The floating damage number's text: the effect template carries it and the battle controller
// writes the number into it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class TextMesh;
}

class TextScore : public nock::Component {
  public:
    nock::Ref<nock::TextMesh> m_textmesh;

    void ShowText(const std::string& _text);
};
