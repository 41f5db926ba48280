// Small look components of the play field: block colours by health, fading effects, bursts,
// the ball colour, the ball count label, the camera fit on resize and the screen-wide tint.
#pragma once

#include <functional>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace Packs {
class CameraFixAspect;
}
namespace Tolvaris::GameComponents::CameraController {
class CameraController;
}
namespace Tolvaris::GameComponents::CanonView {
class CanonView;
}
namespace Tolvaris::GameComponents::MapGenerator {
class BlockView;
}

namespace BrickVolley {

// A number block's face: its fill along the health gradient and its number, kept on the block.
class BlockLook : public Platform::Component {
public:
    // The colour of a health: one gradient step per healthEachSprite points, the last colour from
    // then on; white without colours.
    static Platform::Color GradientColor(const std::vector<Platform::Color>& colors, int healthEachSprite, int health);

    // Wired to the block's health number. A health of 0 or less keeps the last colour: the block
    // is breaking, and its burst takes that colour.
    void SetHealth(int health);
    // Wired to the block's health text; long numbers shrink to stay inside the block.
    void SetNumber(const std::string& text);
    Platform::Color CurrentColor() const { return _color; }

    Platform::ObjectPtr<Platform::SpriteRenderer> fill;  // the block's face
    Platform::ObjectPtr<Platform::TextMesh> number;      // its health
    std::vector<Platform::Color> colors;                 // the gradient, low to high
    int healthEachSprite = 10;                           // health points per gradient step
    float numberSize = 0.42f;                            // font height for short numbers
    float numberMinSize = 0.27f;                         // never smaller
    float numberWidth = 0.8f;                            // widest a number may be

private:
    Platform::Color _color;  // the face's colour now
    size_t _length = 0;      // characters of the number shown, to size the font only on change
};

// Fades its layers out (and scales its shape) over lifeTime, restarting whenever it is shown:
// hit flashes, border rings, laser beams, item rings.
class FadeLook : public Platform::Component {
public:
    void OnEnable() override;
    void Update() override;

    struct Layer {
        Platform::ObjectPtr<Platform::SpriteRenderer> renderer;
        Platform::Color color;  // at the start; its alpha falls to 0
    };
    std::vector<Layer> layers;
    Platform::ObjectPtr<Platform::SceneObject> shape;  // scaled from scaleFrom to scaleTo
    Platform::Vector2 scaleFrom{1, 1};
    Platform::Vector2 scaleTo{1, 1};
    float lifeTime = 0.3f;  // seconds of game time

private:
    void Apply(float t);

    float _age = 0;  // seconds since shown
};

// A break: a burst of squares in the colour of the block that broke.
class BurstLook : public Platform::Component {
public:
    // The block's last colour when it has a face, else the fallback.
    void Play(const Tolvaris::GameComponents::MapGenerator::BlockView* block);

    Platform::ObjectPtr<Platform::ParticleSystem> particles;
    Platform::Color fallback;  // items and unknown blocks
};

// The balls' colour (a saved value) and picture (the ball theme): the template, every pooled
// ball, the one in the cannon; balls the pool makes later take them too.
class BallTintView : public Platform::Component {
public:
    // A colour without alpha (an unset value) shows white; balls are never see-through.
    void SetColor(Platform::Color color);
    // Null keeps the picture the balls have.
    void SetSprite(const Platform::Sprite* sprite);
    void LateUpdate() override;
    Platform::Color CurrentColor() const { return _color; }
    const Platform::Sprite* CurrentSprite() const { return _sprite; }

    Tolvaris::GameComponents::CanonView::CanonView* canonView = nullptr;  // its ball pool
    std::vector<Platform::ObjectPtr<Platform::SpriteRenderer>> others;     // the cannon's ball, the markers

private:
    void Apply(size_t from);

    Platform::Color _color;                     // white until set
    const Platform::Sprite* _sprite = nullptr;  // the theme's picture; null until set
    size_t _tinted = 0;                         // pooled balls already given the colour and picture
};

// "x42" beside the cannon on a patch of board, on the side away from the aim where there is room:
// the aim line and the balls coming home pass under it.
class BallCountLabel : public Platform::Component {
public:
    void SetCount(int count);
    void LateUpdate() override;

    Platform::ObjectPtr<Platform::TextMesh> text;
    Platform::ObjectPtr<Platform::SpriteRenderer> back;  // the patch under the text
    Platform::ObjectPtr<Platform::SceneObject> cannon;
    std::function<float()> aimX;  // the aim's sideways share (right positive); none keeps the right side
    float gap = 0.25f;      // between the cannon's ball and the text
    float limitX = 3.3f;    // beyond this (either way) the label stays on the cannon's inner side
    float padding = 0.08f;  // of the patch beside the text (its height is the builder's)

private:
    void Place();

    float _halfWidth = 0;  // of the text, world units
    float _side = 1;       // right of the cannon (1) or left (-1)
};

// Fits the camera again whenever the screen's shape changes, from the reference it was given
// (the fit itself may widen the reference, which must not stick).
class CameraFitView : public Platform::Component {
public:
    // A resize refits at once, before the frame is drawn; LateUpdate catches any other change.
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { Refit(); }
    void LateUpdate() override;
    void Refit();

    Packs::CameraFixAspect* fixAspect = nullptr;
    Tolvaris::GameComponents::CameraController::CameraController* controller = nullptr;
    Platform::Vector2 referenceTarget;  // the view wanted on a portrait screen
    float match = 0;

private:
    float _aspect = 0;                  // the camera's aspect at the last fit
    Platform::ScopedConnection _resized;  // refits at once on a resize while enabled
};

// Keeps its renderers covering the whole view of the main camera.
class ScreenCover : public Platform::Component {
public:
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;

    std::vector<Platform::ObjectPtr<Platform::SpriteRenderer>> renderers;
};

// Tells a ball-gain marker whether it stands for a gained ball ("+1") or one coming home.
class GainMarkerStyle : public Platform::Component {
public:
    // The next marker shown is a gained ball.
    void MarkNextAsGain() { _nextIsGain = true; }
    bool TakeGain() { return std::exchange(_nextIsGain, false); }

    BallTintView* tint = nullptr;  // balls coming home wear the balls' colour

private:
    bool _nextIsGain = false;
};

// Both pictures sit on the marker itself and one of them is switched on: markers are many.
class GainMarkerLook : public Platform::Component {
public:
    void OnEnable() override;

    Platform::ObjectPtr<Platform::SpriteRenderer> ball;  // a ball coming home
    Platform::ObjectPtr<Platform::TextMesh> gain;        // "+1"
};

}  // namespace BrickVolley
