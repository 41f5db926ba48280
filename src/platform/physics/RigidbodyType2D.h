// How a body moves: by the solver, by its velocity alone, or not at all.
#pragma once

namespace Platform {

enum class RigidbodyType2D {
    Dynamic,    // moved by the solver: velocity, bounces; writes its position to the transform
    Kinematic,  // moves at its velocity, pushes dynamic bodies, is not pushed
    Static,     // stays where its transform puts it
};

}  // namespace Platform
