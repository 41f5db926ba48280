// What the server accepts as a port number and as an IP address, in options and in headers alike.
#pragma once

#include <optional>
#include <string>

namespace BrickVolley::Server {

// 1 to 65535 written in digits only; nothing otherwise.
std::optional<int> ParsePort(const std::string& text);
// An IPv4 or IPv6 address as text.
bool IsIpAddress(const std::string& text);

}  // namespace BrickVolley::Server
