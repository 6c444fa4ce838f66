#pragma once
// The read-out over a fighter that shows what is left of its shield or hat ("3/5") for 1.5 s
// after each hit on it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nock {
class SpriteRenderer;
class TextMesh;
class Transform;
}  // namespace nock
class ShieldData;
class HatData;

class ItemText : public nock::Component {
  public:
    static constexpr float kShowTime = 1.5f;
    static constexpr float vLocalScale25 = 0.25f;
    static constexpr float vLocalScale50 = 0.5f;

    nock::Ref<nock::SpriteRenderer> m_sprRenderShield;
    nock::Ref<nock::SpriteRenderer> m_sprRenderHat;
    nock::Ref<nock::TextMesh> m_txtText;
    std::string strContent;

    void Show(int _current, const ShieldData& _shield);
    void Show(int _current, const HatData& _hat);
    void Hide();

  private:
    void ShowIcon(nock::SpriteRenderer* _icon, nock::SpriteRenderer* _other, const std::string& _sprite,
                  float _scale);
    void ShowText(int _current, int _total);
};
