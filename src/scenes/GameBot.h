// Players that need no person: each picks the next shot's aim for a headless game.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "scenes/HeadlessGame.h"

namespace BrickVolley {

class GameBot {
public:
    virtual ~GameBot() = default;
    // The interface aim of the next shot (0 the far left, 1 the far right). The game stands at
    // ready-to-shoot before and after the call.
    virtual float ChooseAim(HeadlessGame& game) = 0;

    // "aim", "random" or "search"; null for another name. Its own draws come from the seed.
    static std::unique_ptr<GameBot> Create(const std::string& name, uint64_t seed);
};

// Uniformly random aims.
class RandomBot : public GameBot {
public:
    explicit RandomBot(uint64_t seed) : _random(seed) {}
    float ChooseAim(HeadlessGame& game) override;

private:
    std::mt19937_64 _random;
};

// Straight at the lowest block that must be cleared (the nearest of them to the cannon).
class AimBot : public GameBot {
public:
    float ChooseAim(HeadlessGame& game) override;
    // The aim at that block, or none when the board holds no such block.
    static std::optional<float> AimAtLowestBlock(HeadlessGame& game);
};

// Plays each candidate aim from the ready-to-shoot snapshot and keeps the best outcome.
class SearchBot : public GameBot {
public:
    static constexpr int kEvenAims = 15;    // spread over the whole arc
    static constexpr int kRandomAims = 4;   // drawn anew each turn

    explicit SearchBot(uint64_t seed) : _random(seed) {}
    float ChooseAim(HeadlessGame& game) override;
    // How good the position after a tried turn is; larger is better.
    static double Evaluate(HeadlessGame& game);

private:
    std::mt19937_64 _random;
};

}  // namespace BrickVolley
