// Whether the device has a network: an interface that is up with an address, loopback aside.
#pragma once

#include <functional>

namespace Platform {

enum class Reachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,  // phones only; a desktop never answers it
    ReachableViaLocalAreaNetwork = 2,
};

class NetworkReachability {
public:
    static Reachability Current();
    // Replaces the answer (tests, so that they do not depend on the machine's network); empty
    // restores the interfaces' answer.
    using Source = std::function<Reachability()>;
    static void SetOverride(Source source);
};

}  // namespace Platform
