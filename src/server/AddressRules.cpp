// Port numbers and IP addresses as text.
#include "server/AddressRules.h"

#include <arpa/inet.h>

namespace BrickVolley::Server {

std::optional<int> ParsePort(const std::string& text) {
    // Five digits at most keep the value within 99999, so stoi can neither overflow nor throw.
    // Leading zeros pass: "00080" is 80.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int port = std::stoi(text);
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

bool IsIpAddress(const std::string& text) {
    // The IPv6 structure is large enough for either family's result.
    in6_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1 || inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

}  // namespace BrickVolley::Server
