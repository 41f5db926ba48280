// Emission, simulation and drawing of particle bursts.
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Platform {

namespace {
// One world unit across.
constexpr int kSquarePixels = 4;

// Emits bursts of particles, ages and moves them, and draws each as a stretched, tinted picture.
// Play picks a random count and hands it to Emit, which appends to the shared particle list.
// Update passes the frame time to Simulate, which drops the expired ones, and Render draws what is
// left without changing it.
PixelImage WhiteSquare() {
    PixelImage image(kSquarePixels, kSquarePixels);
    image.Fill({255, 255, 255, 255});
    return image;
}
}  // namespace

const Sprite* ParticleSystem::GetSprite() const {
    if (const Sprite* set = _sprite.Get()) return set;
    // Without a sprite, plain squares of the particle's colour.
    static const Sprite square("Square", WhiteSquare(), static_cast<float>(kSquarePixels));
    return &square;
}

// Play and Emit call this themselves when still unseeded, so particles can be emitted before the
// component wakes.
void ParticleSystem::Awake() {
    _random.seed(static_cast<std::mt19937::result_type>(Random::NextSeed()));
    _seeded = true;
}

void ParticleSystem::Play() {
    if (!_seeded) Awake();
    // The distribution needs its bounds in order, so swapped burst settings still work.
    const int lo = std::min(burstMin, burstMax);
    const int hi = std::max(burstMin, burstMax);
    Emit(std::uniform_int_distribution<int>(lo, hi)(_random));
}

void ParticleSystem::Emit(int count) {
    if (!_seeded) Awake();
    const Vector2 center = GetTransform().Position().XY();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // With count 10, particle 3 flies at 108 to 137 degrees, short of particle 4's start at 144.
    // Reaching maxParticles ends the burst early, leaving the remaining directions empty.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        // Spread evenly around the circle, with a little jitter, so bursts look full.
        const float angle = (static_cast<float>(i) + unit(_random) * 0.8f) / std::max(1, count) * 2 * Mathf::kPi;
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        // Each particle draws angle, speed, size and start distance in that order; reordering the
        // draws changes what a given seed produces.
        const float speed = Mathf::LerpUnclamped(speedRange.x, speedRange.y, unit(_random));
        const float size = Mathf::LerpUnclamped(sizeRange.x, sizeRange.y, unit(_random));
        _particles.push_back({center + dir * (emitRadius * unit(_random)), dir * speed, size, 0, _color});
    }
}

void ParticleSystem::Simulate(float seconds) {
    // A zero step, as when time stands still, leaves everything untouched.
    if (seconds <= 0 || _particles.empty()) return;
    for (Particle& p : _particles) {
        p.age += seconds;
        // Velocity changes before position, so gravity already acts in the first step.
        p.velocity.y -= gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(_particles, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void ParticleSystem::Render(RenderContext& context) {
    if (_particles.empty() || !context.camera) return;
    const Sprite* sprite = GetSprite();
    const ScreenRect viewport = context.Viewport();
    // Particles grow and shrink every frame: one picture at the largest size, stretched.
    const int largest = std::max(1, static_cast<int>(std::lround(std::max(sizeRange.x, sizeRange.y) * context.pixelsPerUnit)));
    const PixelImage& picture = sprite->PixelsFor(largest, largest);
    for (const Particle& p : _particles) {
        // A lifetime of zero or less counts as fully aged, avoiding the division.
        const float life = lifetime > 0 ? Mathf::Clamp01(p.age / lifetime) : 1.0f;
        const float size = p.size * (shrink ? 1 - life : 1) * context.pixelsPerUnit;
        // Squares under half a pixel wide are not worth drawing.
        if (size < 0.5f) continue;
        Color color = p.color;
        // Squaring holds the colour longer than the size: at half life alpha is still 75 percent,
        // while a shrinking square is at 50.
        if (fade) color.a *= 1 - life * life;
        const Vector2 at = context.WorldToScreen(p.position);
        const ScreenRect rect{at.x - size / 2, at.y - size / 2, size, size};
        // Particles wholly outside the view cost no draw call.
        if (rect.Overlaps(viewport)) context.device.DrawImage(picture, rect, color);
    }
}

}  // namespace Platform
