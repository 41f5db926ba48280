// The game's identity; the version comes from the build.
#include "app/GameIdentity.h"

#include "app/BuildVersion.h"

namespace BrickVolley {

Platform::ApplicationIdentity GameIdentity() {
    // The data folder's names are those earlier versions saved under: changing them loses saves.
    return {.identifier = "com.brickvolley.game",
            .productName = "Brick Volley",
            .version = kBuildVersion,
            .organization = "BrickVolley",
            .folderName = "BrickVolley"};
}

}  // namespace BrickVolley
