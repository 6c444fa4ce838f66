/*
 * Throws out a burst of particles, moves them under gravity and draws them as one mesh that
 * changes size and colour with age. play() adds particles at the current position, update() ages
 * them and removes the expired, and draw() places the mesh once per particle. They are kept in
 * world space, so moving the object later does not drag them along. Enabling registers the burst
 * with the RenderSystem, if there is one, and disabling undoes that.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace nock {
namespace {

// Built on first use and shared by every burst without a shape; its side of 1 makes a particle's
// size its width in world units.
const Mesh& unitSquare() {
    static const Mesh mesh = [] {
        VectorArt art{"particle", {Shape{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}}}};
        return tessellate(art);
    }();
    return mesh;
}

}  // namespace

void ParticleBurst::play() {
    const BurstSettings& s = settings_;
    Vec2 origin = transform().position();
    RenderSystem* rs = engine().service<RenderSystem>();
    Random& rng = rs ? rs->effectsRandom() : random();
    // New particles join those still alive, so repeated calls overlap.
    for (int i = 0; i < s.count; ++i) {
        // Half the spread falls on either side: direction 90 with spread 60 gives 60 to 120
        // degrees.
        float dir = (s.direction + rng.range(-0.5f, 0.5f) * s.spread) * kDegToRad;
        float speed = rng.range(s.speedMin, s.speedMax);
        float spin = s.spinMax > 0 ? rng.range(-s.spinMax, s.spinMax) : 0.0f;
        // The life is at least 0.01, so draw() never divides by zero.
        particles_.push_back({origin, Vec2{std::cos(dir), std::sin(dir)} * speed, rng.range(0.0f, 360.0f),
                              spin, 0.0f, std::max(0.01f, rng.range(s.lifeMin, s.lifeMax))});
    }
}

void ParticleBurst::update() {
    float dt = time().deltaTime();
    // While time stands still nothing moves or ages, but draw() goes on showing the particles.
    if (dt <= 0.0f || particles_.empty()) return;
    for (Particle& p : particles_) {
        // Velocity changes before position, so gravity already acts in a particle's first step.
        p.vel.y -= settings_.gravity * dt;
        p.pos += p.vel * dt;
        p.angle += p.spin * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleBurst::draw(DrawContext& ctx) {
    if (particles_.empty()) return;
    // The mesh is fetched at the first draw that needs it and then kept.
    if (shape_ && !mesh_) {
        RenderSystem* rs = engine().service<RenderSystem>();
        mesh_ = rs ? rs->meshFor(shape_) : std::make_shared<const Mesh>(tessellate(*shape_));
    }
    const Mesh& mesh = mesh_ ? *mesh_ : unitSquare();
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        // From sizeStart 1 to sizeEnd 0, a particle a quarter through its life is drawn at 0.75.
        float size = settings_.sizeStart + (settings_.sizeEnd - settings_.sizeStart) * t;
        if (size <= 0.0f) continue;
        Affine2 m = Affine2::trs(p.pos, p.angle, {size, size});
        ctx.painter.drawMesh(mesh, ctx.worldToScreen * m,
                             Color::lerp(settings_.colorStart, settings_.colorEnd, t));
    }
}

void ParticleBurst::onEnable() {
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->addDrawable(this);
    if (settings_.playOnEnable) play();
}

void ParticleBurst::onDisable() {
    // Without this, particles left from before would reappear on the next enable.
    particles_.clear();
    if (RenderSystem* rs = engine().service<RenderSystem>()) rs->removeDrawable(this);
}

}  // namespace nock
