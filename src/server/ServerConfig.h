// What one score server process serves and the limits it holds every request to.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace BrickVolley::Server {

struct ServerConfig {
    std::set<std::string> games{"brickvolley"};  // game names it keeps boards for
    int boardLength = 50;                        // lines per board
    int32_t maxScore = 100000000;                // the highest score believed
    int devicePerMinute = 60;                    // requests per device, after its burst; 0 = no limit
    int deviceBurst = 30;
    int addressPerMinute = 3000;                 // requests per client address, after its burst
    int addressBurst = 1000;
    int newDevicesPerMinute = 30;                // device ids not seen lately, per client address
    int newDeviceBurst = 60;
    int connectionsPerAddress = 64;              // open connections per client address; 0 = no limit
    std::set<std::string> trustedProxies;        // peers whose X-Forwarded-For names the client
    size_t maxBodyBytes = 16 * 1024;             // larger requests are refused before they are read
    std::filesystem::path moreGamesFolder;       // empty: no more-games list
    std::string publicUrl;                       // base of image links; empty: the Host header
    std::chrono::milliseconds boardRefresh{1000}; // boards are read again at least this often
    bool localTime = false;                      // periods in the TZ time zone instead of UTC
    int threads = 8;                             // request threads
};

}  // namespace BrickVolley::Server
