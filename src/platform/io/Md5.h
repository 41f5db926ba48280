// The MD5 digest, for names that must be the same on every run and device (cache files).
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The 16 bytes of the digest of bytes, each as two lowercase hexadecimal digits, in byte order.
std::string Md5Hex(std::string_view bytes);

}  // namespace Platform
