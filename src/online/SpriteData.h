// Where a sprite comes from: an address to download, or a sprite the game already has.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Sprite.h"

namespace GameComponents::ThemeManager {

class ISpriteData {
public:
    virtual ~ISpriteData() = default;
};

class ICloudSpriteData : public ISpriteData {
public:
    virtual const std::string& Url() const = 0;
};

class ILocalSpriteData : public ISpriteData {
public:
    virtual std::shared_ptr<Platform::Sprite> Sprite() const = 0;
};

}  // namespace GameComponents::ThemeManager
