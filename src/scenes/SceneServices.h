// The phone services every scene shares: the reminder schedule and its start-up clean-up, kept
// across scene loads, and the ads' start when no start-up hook did it.
#pragma once

namespace Platform {
class Scene;
}

namespace BrickVolley {

class GameAssets;
class ServiceAssets;
class UiAssets;

// Adds the kept services object once per run (where services are allowed); startAds starts the
// ads for a first scene that has no start-up hooks of its own.
void AddSceneServices(Platform::Scene& scene, GameAssets& assets, ServiceAssets& services, bool startAds);

// Once for the assets' life: a completed share and an opened rate link are analytics events, and
// a completed share tells the player where the link and the picture went.
void WireServiceEvents(GameAssets& assets, ServiceAssets& services, UiAssets& ui);

}  // namespace BrickVolley
