// Bursts of small squares (block breaks, rewards): emitted at the object, flying outwards,
// shrinking and fading over their life. Simulated in world space with scaled time.
#pragma once

#include <random>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/ColorTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace Platform {

class ParticleSystem : public Renderer, public IColorTarget {
public:
    // What Play emits: a random count in [burstMin, burstMax].
    int burstMin = 8;
    int burstMax = 12;
    float lifetime = 0.35f;                 // seconds
    Vector2 speedRange{1.5f, 4.0f};         // world units per second
    Vector2 sizeRange{0.12f, 0.24f};        // world units, the side of a square
    float gravity = 6;                      // world units per second squared, downwards
    float emitRadius = 0.1f;                // particles start this far from the centre at most
    bool shrink = true;                     // size falls to 0 over the life
    bool fade = true;                       // alpha falls to 0 over the life
    bool useUnscaledTime = false;           // keeps running while the game is paused
    int maxParticles = 2000;

    // The particles' colour; GetColor/SetColor let animations drive it.
    Color GetColor() const override { return _color; }
    void SetColor(Color color) override { _color = color; }
    // Squares unless set.
    const Sprite* GetSprite() const;
    void SetSprite(const Sprite* sprite) { _sprite = sprite; }

    // Emits one burst at the object's position.
    void Play();
    // Emits count particles at once at the object's position.
    void Emit(int count);
    // Removes every particle.
    void Clear() { _particles.clear(); }
    bool IsAlive() const { return !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    // Advances every particle by seconds (Update does it with the frame time).
    void Simulate(float seconds);

    void Awake() override;
    void Update() override;
    void Render(RenderContext& context) override;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float size;
        float age;
        Color color;
    };

    Color _color{1, 1, 1, 1};
    ObjectPtr<const Sprite> _sprite;
    std::vector<Particle> _particles;
    std::mt19937 _random;   // seeded from the shared generator, so runs with --seed repeat
    bool _seeded = false;
};

}  // namespace Platform
