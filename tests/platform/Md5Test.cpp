// The MD5 digest in lowercase hexadecimal, against the reference values.
#include <gtest/gtest.h>

#include "platform/io/Md5.h"

namespace {

// Feeds texts with known digests to Md5Hex, from the empty one to several longer than a 64-byte
// block, and compares the hexadecimal strings.
TEST(Md5, MatchesTheReferenceDigests) {
    const struct {
        const char* bytes;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"Miễn phí", "c59186477be7bc050b7de238d8e1ddcc"},  // bytes above 127
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Around the block's end, where the padding spills into a second block or not.
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "ef1772b6dff9a122358552954ad0df65"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "3b0c8ac703f828b04c6c197006d17218"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "b06521f39153d618550606be297466d5"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "014842d480b571495a4a0363793f7367"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "c743a45e0d2e6a95cb859adae0248435"},
    };
    // MD5 adds at least nine bytes, one marker and an eight-byte length. 55 letters therefore just
    // fill one block (55 + 9 = 64), while 56 need a second. The inputs are passed as C strings,
    // which end at the first zero byte, so a text containing one could not be tested through this
    // table.
    for (const auto& c : cases) EXPECT_EQ(Platform::Md5Hex(c.bytes), c.hex) << c.bytes;
}

}  // namespace
