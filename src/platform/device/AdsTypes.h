// The records the mobile ads service and the game exchange: requests, sizes, positions, rewards.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Platform::Ads {

// What an ad request may carry; the game sends it empty.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// A banner's size in screen pixels; the adaptive size spans the screen's width.
struct AdSize {
    int width = 0;
    int height = 0;
};

// Where the banner is anchored on the screen; values 0 to 6 in this order.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// What a rewarded ad pays.
struct AdReward {
    std::string type;
    double amount = 0;
};

}  // namespace Platform::Ads
