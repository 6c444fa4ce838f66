/*
 * Reads the setting whenever the effect is enabled and sets its sprites and bursts either way, so
 * a reused effect follows a change made since its last showing.
 */
#include "game/battle/presentation/GoreFilter.h"

#include "engine/core/Engine.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PlaySettings.h"

void GoreFilter::onEnable() {
    const bool show = !PlaySettings::Read(engine().prefs()).reducedGore;
    for (auto* sprite : gameObject().getComponentsInChildren<nock::SpriteRenderer>(true))
        sprite->setEnabled(show);
    for (auto* burst : gameObject().getComponentsInChildren<nock::ParticleBurst>(true))
        burst->setEnabled(show);
}
