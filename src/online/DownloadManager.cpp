// Memory, then disk, then one shared network download per address; PNG files named by MD5.
#include "online/DownloadManager.h"

#include <exception>

#include "online/DownloadManagerHelper.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Md5.h"
#include "platform/render/ImageCodec.h"

namespace GameComponents::DownloadCategoryManager {

using Harnoth::GameComponents::DownloadManager::DownloadManagerHelper;
using Platform::Log;

// Serves images from the cheapest source that has them and keeps what it finds. GetTexture tries
// the images downloaded this run, then those already read from disk, then the disk cache itself,
// and finally joins or starts a network download whose waiters sit in _downloadingTexture. A
// downloaded image stays in memory only; SaveTextureToLocal is what encodes it and queues it on
// the background writer for a later run. Sprites are built on top of GetTexture and shared by
// image identity, while GetText goes straight to the network each time. The maps have no lock, so
// these methods belong on the main thread.
Platform::FrameRoutine DownloadManager::GetText(std::string url, TextCallback callBack, FailCallback onFailed) {
    Log::Warning("Start Download Text: " + url + " ");
    Platform::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeOut;
    request.maxBodyBytes = maxBodyBytes;
    const auto operation = Platform::HttpClient::Send(std::move(request));
    co_await Platform::WaitFor(operation);
    const Platform::HttpResult& result = operation->Result();
    if (result.ok) {
        if (callBack) callBack(result.body);
    } else {
        if (onFailed) onFailed();
        Log::Info(result.error);
    }
}

void DownloadManager::GetTexture(const std::string& url, TextureCallback callBack, FailCallback onFailed) {
    if (url.empty()) {
        Log::Error("Cannot Get Texture From Null URL!");
        if (onFailed) onFailed();
        return;
    }
    // LoadTexture throws when a cached file exists but cannot be read; the handler below turns
    // that into a failure for the caller, and no download is tried.
    try {
        if (Texture image = GetDownloadedTexture(url)) {
            if (callBack) callBack(image);
            return;
        }
        if (Texture image = GetLoadedSavedTexture(url)) {
            if (callBack) callBack(image);
            return;
        }
        if (Texture image = GetSavedPhoto(url)) {
            // Kept so that the next request for this address skips reading and decoding the file.
            _loadedSavedTexture[url] = image;
            if (callBack) callBack(image);
            return;
        }
        // A download of this address is already running, so the caller only joins its list and is
        // answered when that one ends.
        if (auto waiting = _downloadingTexture.find(url); waiting != _downloadingTexture.end()) {
            waiting->second.emplace_back(std::move(callBack), std::move(onFailed));
            return;
        }
        // The entry marks the address as in progress and must exist before the routine starts,
        // since both completion handlers look up their waiters here.
        _downloadingTexture[url] = {Waiter(std::move(callBack), std::move(onFailed))};
        auto succeeded = [this, url](const Texture& image) {
            const std::vector<Waiter> waiters = _downloadingTexture[url];
            for (const Waiter& waiter : waiters) {
                if (waiter.first) waiter.first(image);
            }
            _downloadingTexture.erase(url);
            _downloadedTexture[url] = image;
        };
        // Failure is not remembered: once the entry is erased, the next request for the address
        // starts a new download.
        auto failed = [this, url] {
            const std::vector<Waiter> waiters = _downloadingTexture[url];
            for (const Waiter& waiter : waiters) {
                if (waiter.second) waiter.second();
            }
            _downloadingTexture.erase(url);
        };
        DownloadManagerHelper::Instance()->StartRoutine(DownloadTexture(url, std::move(succeeded), std::move(failed)));
    } catch (const std::exception& e) {
        if (onFailed) onFailed();
        Log::Error("Cannot Get Texture From Url(Maybe on disk or cloud): " + url + "; Error: " + e.what() +
                   " DownloadManager GetTexture");
    }
}

// Success needs both a good response and a decodable image. Decode receives the same error text,
// so the log line names either the network reason or the decoding reason.
Platform::FrameRoutine DownloadManager::DownloadTexture(std::string url, TextureCallback callBack, FailCallback onFailed) {
    Platform::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeOut;
    request.maxBodyBytes = maxBodyBytes;
    const auto operation = Platform::HttpClient::Send(std::move(request));
    co_await Platform::WaitFor(operation);
    const Platform::HttpResult& result = operation->Result();
    std::string error = result.error;
    if (result.ok) {
        if (auto image = Platform::ImageCodec::Decode(result.body, &error)) {
            if (callBack) callBack(std::make_shared<const Platform::PixelImage>(std::move(*image)));
            co_return;
        }
    }
    if (onFailed) onFailed();
    // A server out of reach is an everyday condition; one that answers wrongly is a fault.
    const std::string line = "Error With URL:" + url + " => " + error;
    // Status 0 without success is the unreachable case and gives a warning. A response with an
    // error status, or a good one whose body is no image, is logged as an error.
    if (result.status == 0 && !result.ok) Log::Warning(line);
    else Log::Error(line);
}

// The image may itself come from the disk cache; with overwrite false the existing file is then
// left alone. onDone means the image was obtained and passed to SaveTexture, not that a file is
// complete.
void DownloadManager::SaveTextureToLocal(const std::string& url, bool overwrite, FailCallback onDone, FailCallback onFailed) {
    GetTexture(
        url,
        [this, url, overwrite, onDone](const Texture& image) {
            SaveTexture(image, UrlToFileName(url), overwrite);
            if (onDone) onDone();
        },
        std::move(onFailed));
}

// The extension is fixed because SaveTexture encodes to PNG whatever format was downloaded. Saving
// and loading both build their path here, so a change to the scheme orphans files cached earlier.
std::filesystem::path DownloadManager::CachePath(const std::string& textureName) {
    return Platform::Application::PersistentDataPath() / kCacheFolder / (textureName + ".png");
}

// The texture must not be null. The path is returned whether or not a write was queued, so it does
// not prove that the file exists.
std::filesystem::path DownloadManager::SaveTexture(const Texture& texture, const std::string& textureName, bool overwrite) {
    // Background writes cannot report to their caller, so reasons gathered since the last save are
    // logged at the start of the next one.
    LogWriteFailures();
    const std::filesystem::path path = CachePath(textureName);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Only finished writes are visible here. Two quick saves of one image may both be queued even
    // with overwrite false; the writer runs them in order.
    if (!std::filesystem::exists(path, ec) || overwrite) {
        std::string error;
        if (auto bytes = Platform::ImageCodec::EncodePng(*texture, &error)) {
            WriteAllBytesInOtherThread(path, std::move(*bytes));
        } else {
            Log::Error("Cannot encode " + path.string() + ": " + error);
        }
    }
    return path;
}

void DownloadManager::WriteAllBytesInOtherThread(const std::filesystem::path& path, std::string bytes) {
    _writer.Write(path, std::move(bytes));
}

void DownloadManager::LogWriteFailures() {
    for (const std::string& failure : _writer.TakeFailures()) Log::Error(failure);
}

// Null means there is no usable cached image and lets GetTexture go on to the network, whereas an
// exception ends that request as a failure.
Texture DownloadManager::LoadTexture(const std::string& textureName) {
    if (textureName.empty()) return nullptr;
    const std::filesystem::path path = CachePath(textureName);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    const auto bytes = Platform::ReadFile(path);
    if (!bytes) throw std::runtime_error("cannot read " + path.string());
    std::string error;
    auto image = Platform::ImageCodec::Decode(*bytes, &error);
    if (!image) {
        // A damaged cache file would otherwise stand for the image for ever.
        Log::Warning("Cached image " + path.string() + " cannot be decoded (" + error + "); downloading it again");
        return nullptr;
    }
    return std::make_shared<const Platform::PixelImage>(std::move(*image));
}

Texture DownloadManager::GetSavedPhoto(const std::string& url) { return LoadTexture(UrlToFileName(url)); }

Texture DownloadManager::GetLoadedSavedTexture(const std::string& url) const {
    const auto it = _loadedSavedTexture.find(url);
    return it == _loadedSavedTexture.end() ? nullptr : it->second;
}

Texture DownloadManager::GetDownloadedTexture(const std::string& url) const {
    const auto it = _downloadedTexture.find(url);
    return it == _downloadedTexture.end() ? nullptr : it->second;
}

// Hashing gives a fixed-length name without the slashes and other characters of an address that a
// file name cannot hold. The empty result for an empty address is what LoadTexture's first test
// catches.
std::string DownloadManager::UrlToFileName(const std::string& url) {
    if (url.empty()) return url;
    return Platform::Md5Hex(url);
}

// A local sprite is delivered before this returns; a cloud one may arrive later, through
// GetTexture. The callback is copied into the handler and spriteData is not kept, so neither has
// to outlive the call.
void DownloadManager::GetSprite(const ThemeManager::ISpriteData* spriteData, SpriteCallback callBack, FailCallback onFailed) {
    if (const auto* cloud = dynamic_cast<const ThemeManager::ICloudSpriteData*>(spriteData)) {
        GetTexture(
            cloud->Url(),
            [this, callBack](const Texture& image) {
                if (callBack) callBack(GetSprite(image));
            },
            std::move(onFailed));
    } else if (const auto* local = dynamic_cast<const ThemeManager::ILocalSpriteData*>(spriteData)) {
        if (callBack) callBack(local->Sprite());
    }
}

// Requests for one address share a cached image and therefore one identity, so they also share a
// sprite. The map holds a reference, which keeps each sprite alive as long as its entry.
std::shared_ptr<Platform::Sprite> DownloadManager::GetSprite(const Texture& texture) {
    if (!texture) return nullptr;
    if (const auto it = _spriteDict.find(texture->Id()); it != _spriteDict.end()) return it->second;
    auto sprite = std::make_shared<Platform::Sprite>("DownloadedSprite", *texture, Platform::Sprite::kDefaultPixelsPerUnit);
    sprite->SetPivot({0.5f, 0.5f});
    _spriteDict[texture->Id()] = sprite;
    return sprite;
}

}  // namespace GameComponents::DownloadCategoryManager
