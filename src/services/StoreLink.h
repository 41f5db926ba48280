// The game's store page with the in-app referrer, shared by the share and rate links.
#pragma once

#include <string>

namespace Packs {

inline constexpr const char* kStoreReferrer = "&referrer=utm_source=in_app_share";

// detailsAddress is the store's details page up to the value of its id key; the application's
// identifier follows it, then the referrer.
std::string StoreLink(const std::string& detailsAddress);

}  // namespace Packs
