// The game's board as plain Box2D fixtures, with the game's rules for what a ball's contact does.
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform {
class Collider2D;
class PhysicsWorld2D;
}  // namespace Platform

namespace Bench {

// What a ball's contact with the fixture does in the game.
enum class Role {
    Solid,    // nothing: walls, and the bounce-once items, solid for every ball until the turn ends
    Block,    // loses one health a contact and leaves at 0
    Catcher,  // the bottom line: a ball moving down leaves the field
    Laser,    // each ball passing fires it: its targets lose damage each
};

struct FixtureCopy {
    const Platform::Collider2D* source = nullptr;  // the game's collider, to compare with
    b2BodyType type = b2_staticBody;
    b2Vec2 position;                   // where the collider's object stands, which its body follows at the next step
    std::unique_ptr<b2Shape> shape;    // in body coordinates
    float friction = 0;
    float restitution = 0;
    float restitutionThreshold = 0;
    bool sensor = false;
    b2Filter filter;
    Role role = Role::Solid;
    int health = 0;                    // of a Block
    int damage = 0;                    // of a Laser, per target and ball
    bool once = false;                 // a Laser eaten by its first ball
    std::vector<size_t> targets;       // of a Laser: the Blocks of this copy that it hits
};

// Every enabled fixture of the game's world that is not on a dynamic body (the balls), taken
// between two steps. Positions come from the objects' transforms, not from the Box2D bodies: game
// code (a restored board, the store gliding a row) moves transforms, and bodies follow only when
// the next step starts.
std::vector<FixtureCopy> CopyBoard(Platform::PhysicsWorld2D& world);

}  // namespace Bench
