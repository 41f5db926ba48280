// The speed climb of a shot and its reset.
#include "shooting/BallMoveSpeedController.h"

#include <charconv>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Tolvaris::GameComponents::BallMoveSpeedController {

namespace {
// The shortest text that reads back as the same float, without an exponent: 10, 11.5, 0.25.
std::string SpeedText(float speed) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, speed, std::chars_format::fixed);
    return "MoveSpeed=" + std::string(text, result.ec == std::errc() ? result.ptr : text);
}
}  // namespace

void BallMoveSpeedController::OnEnable() {
    if (moveSpeed) moveSpeed->SetValue(minSpeed);
    _timeWaitToIncrease = 0;
    _routine = StartRoutine(IeControlSpeed());
}

void BallMoveSpeedController::OnDisable() { StopRoutine(_routine); }

void BallMoveSpeedController::OnTriggerIncrease() {
    // The speed-up banner of the in-game display is shown through this event's wiring.
    onTriggerIncrease.Invoke();
}

float BallMoveSpeedController::ClampSpeed(float speed) const {
    if (speed < minSpeed) return minSpeed;
    if (speed > maxSpeed) return maxSpeed;
    return speed;
}

Platform::FrameRoutine BallMoveSpeedController::IeControlSpeed() {
    while (true) {
        Step();
        co_await Platform::NextFrame();
    }
}

void BallMoveSpeedController::Step() {
    if (!canonView || !moveSpeed) return;
    if (canonView->Shooting() || canonView->Bouncing()) {
        _timeWaitToIncrease += Platform::Time::DeltaTime();
        if (_timeWaitToIncrease < timeToIncrease) return;
        _timeWaitToIncrease -= timeToIncrease;
        const float speed = ClampSpeed(moveSpeed->Value() + increaseStep);
        moveSpeed->SetValue(speed);
        OnTriggerIncrease();
        Platform::Log::Info(SpeedText(speed), this);
        return;
    }
    // Every shot gathers its own time: time left from a short shot would bring the next shot's
    // first speed-up (and its banner) early.
    _timeWaitToIncrease = 0;
    if (moveSpeed->Value() > minSpeed) {
        moveSpeed->SetValue(minSpeed);
        Platform::Log::Info(SpeedText(minSpeed), this);
    }
}

}  // namespace Tolvaris::GameComponents::BallMoveSpeedController
