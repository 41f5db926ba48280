// Text and image downloads with three in-memory caches, a disk cache of images, and a table of
// downloads in progress so that one address is never fetched twice at the same time.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/CacheFileWriter.h"
#include "online/IDownloadManager.h"
#include "platform/core/Asset.h"
#include "platform/net/HttpClient.h"

namespace GameComponents::DownloadCategoryManager {

class DownloadManager : public Platform::Asset, public IDownloadManager {
public:
    static constexpr const char* kCacheFolder = "TextureDownloaded";

    Platform::FrameRoutine GetText(std::string url, TextCallback callBack, FailCallback onFailed) override;
    void SaveTextureToLocal(const std::string& url, bool overwrite, FailCallback onDone, FailCallback onFailed) override;
    void GetTexture(const std::string& url, TextureCallback callBack, FailCallback onFailed) override;
    void GetSprite(const ThemeManager::ISpriteData* spriteData, SpriteCallback callBack, FailCallback onFailed) override;

    // The lowercase hexadecimal MD5 of the address's bytes; an empty address stays empty.
    static std::string UrlToFileName(const std::string& url);
    // One sprite per image, made on first request.
    std::shared_ptr<Platform::Sprite> GetSprite(const Texture& texture);
    // Where an image of that file name stem is cached.
    static std::filesystem::path CachePath(const std::string& textureName);
    // Waits for the background writes queued so far (tests, quit).
    void FlushWrites() { _writer.Flush(); }

    int timeOut = 10;                                            // seconds, every request
    size_t maxBodyBytes = Platform::HttpRequest::kDefaultMaxBodyBytes;  // larger answers fail

private:
    Platform::FrameRoutine DownloadTexture(std::string url, TextureCallback callBack, FailCallback onFailed);
    std::filesystem::path SaveTexture(const Texture& texture, const std::string& textureName, bool overwrite);
    void WriteAllBytesInOtherThread(const std::filesystem::path& path, std::string bytes);
    Texture LoadTexture(const std::string& textureName);
    Texture GetSavedPhoto(const std::string& url);
    Texture GetLoadedSavedTexture(const std::string& url) const;
    Texture GetDownloadedTexture(const std::string& url) const;
    void LogWriteFailures();

    using Waiter = std::pair<TextureCallback, FailCallback>;
    std::map<std::string, std::vector<Waiter>> _downloadingTexture;  // address -> everyone waiting for it
    std::map<std::string, Texture> _downloadedTexture;              // fetched from the network this run
    std::map<std::string, Texture> _loadedSavedTexture;             // read from the disk cache this run
    std::map<uint64_t, std::shared_ptr<Platform::Sprite>> _spriteDict;  // by image identity
    CacheFileWriter _writer;                                         // the background file writes
};

}  // namespace GameComponents::DownloadCategoryManager
