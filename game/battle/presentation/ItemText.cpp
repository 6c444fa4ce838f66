/*
 * Fills one of two icons and a "current/total" label, shows the object and restarts the delay that
 * hides it. Both Show overloads run ShowIcon, then ShowText; they differ in the icon, its scale
 * and the field that gives the total.
 */
#include "game/battle/presentation/ItemText.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/data/WearableData.h"

void ItemText::Show(int _current, const ShieldData& _shield) {
    ShowIcon(m_sprRenderShield.get(), m_sprRenderHat.get(), _shield.sprIcon, vLocalScale25);
    ShowText(_current, _shield.iConfig_BaseDefense);
}

void ItemText::Show(int _current, const HatData& _hat) {
    ShowIcon(m_sprRenderHat.get(), m_sprRenderShield.get(), _hat.sprIcon, vLocalScale50);
    ShowText(_current, _hat.iConfig_Headshot);
}

void ItemText::Hide() {
    gameObject().setActive(false);
}

void ItemText::ShowIcon(nock::SpriteRenderer* _icon, nock::SpriteRenderer* _other, const std::string& _sprite,
                        float _scale) {
    // Both icons belong to one read-out, so the other is emptied first; otherwise a hat hit soon
    // after a shield hit would leave both pictures up.
    if (_other) _other->setSprite(nullptr);
    if (!_icon) return;
    _icon->setSprite(engine().resources().find<const nock::VectorArt>(_sprite));
    _icon->transform().setLocalScale({_scale, _scale});
}

void ItemText::ShowText(int _current, int _total) {
    strContent = std::to_string(_current) + "/" + std::to_string(_total);
    if (nock::TextMesh* text = m_txtText.get()) text->setText(strContent);
    gameObject().setActive(true);
    // Each hit restarts the 1.5 s.
    cancelInvoke("Hide");
    invoke("Hide", kShowTime, [this] { Hide(); });
}
