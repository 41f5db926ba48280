// The MD5 digest in lowercase hexadecimal, against the reference values.
#include <gtest/gtest.h>

#include "platform/io/Md5.h"

namespace {

TEST(Md5, MatchesTheReferenceDigests) {
    const struct {
        const char* bytes;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::Md5Hex(c.bytes), c.hex) << c.bytes;
}

}  // namespace
