// What the online features ask of the download manager: text, images and sprites.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/SpriteData.h"
#include "platform/core/FrameRoutine.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Sprite.h"

namespace GameComponents::DownloadCategoryManager {

using Texture = std::shared_ptr<const Platform::PixelImage>;
using TextCallback = std::function<void(const std::string&)>;
using TextureCallback = std::function<void(const Texture&)>;
using SpriteCallback = std::function<void(const std::shared_ptr<Platform::Sprite>&)>;
using FailCallback = std::function<void()>;

// Callbacks run on the main thread; an unset one is skipped.
class IDownloadManager {
public:
    virtual ~IDownloadManager() = default;
    // A routine that downloads the text; the caller starts it on the routine host.
    virtual Platform::FrameRoutine GetText(std::string url, TextCallback callBack, FailCallback onFailed) = 0;
    // Gets the image as GetTexture does and writes it to the disk cache; onDone does not wait
    // for the write.
    virtual void SaveTextureToLocal(const std::string& url, bool overwrite, FailCallback onDone, FailCallback onFailed) = 0;
    // The image from memory, the disk cache or the network.
    virtual void GetTexture(const std::string& url, TextureCallback callBack, FailCallback onFailed) = 0;
    virtual void GetSprite(const ThemeManager::ISpriteData* spriteData, SpriteCallback callBack, FailCallback onFailed) = 0;
};

}  // namespace GameComponents::DownloadCategoryManager
