// The order-statistic tree is libstdc++'s policy-based red-black tree with subtree sizes.
#include "server/RankIndex.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <limits>
#include <mutex>
#include <unordered_map>

namespace BrickVolley::Server {

namespace {
// A device identifier's 128 bits.
struct DeviceBits {
    uint64_t high = 0;
    uint64_t low = 0;
    bool operator==(const DeviceBits&) const = default;
};

// The first 16 digits fill high and the last 16 fill low, so comparing high and then low orders
// devices as comparing their strings would. Capital digits are refused, which leaves one spelling
// per device.
std::optional<DeviceBits> BitsOf(const std::string& device) {
    if (device.size() != 32) return std::nullopt;
    DeviceBits bits;
    for (size_t i = 0; i < 32; ++i) {
        const char c = device[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        uint64_t& half = i < 16 ? bits.high : bits.low;
        half = (half << 4) | static_cast<uint64_t>(digit);
    }
    return bits;
}

struct BitsHash {
    // Without the multiplication, every identifier whose two halves are equal would xor to 0 and
    // share one hash.
    size_t operator()(const DeviceBits& bits) const { return std::hash<uint64_t>{}(bits.high * 0x9E3779B97F4A7C15ull ^ bits.low); }
};

struct Entry {
    int32_t score;
    DeviceBits device;
};

// Best first; equal scores by device, greater first, so that every entry is distinct.
struct Before {
    bool operator()(const Entry& a, const Entry& b) const {
        if (a.score != b.score) return a.score > b.score;
        if (a.device.high != b.device.high) return a.device.high > b.device.high;
        return a.device.low > b.device.low;
    }
};

using Tree = __gnu_pbds::tree<Entry, __gnu_pbds::null_type, Before, __gnu_pbds::rb_tree_tag,
                              __gnu_pbds::tree_order_statistics_node_update>;
}  // namespace

// Tree and map must hold the same devices with the same scores: the map supplies the old score,
// without which the device's tree entry cannot be found. An endsAt of 0 means the period never
// ends.
struct RankIndex::Board {
    Tree tree;
    std::unordered_map<DeviceBits, int32_t, BitsHash> scores;
    int64_t endsAt = 0;
};

// Both are defined here, where Board is complete, because destroying a unique_ptr to it needs the
// full type.
RankIndex::RankIndex() = default;
RankIndex::~RankIndex() = default;

void RankIndex::Offer(const std::string& game, const std::string& period, const std::string& device, int32_t score,
                      int64_t endsAt) {
    const auto bits = BitsOf(device);
    if (!bits) return;
    std::unique_lock lock(_mutex);
    auto& board = _boards[{game, period}];
    if (!board) board = std::make_unique<Board>();
    // The end time is taken from each offer, even one whose score is not kept.
    board->endsAt = endsAt;
    const auto [it, added] = board->scores.try_emplace(*bits, score);
    if (!added) {
        if (score <= it->second) return;
        // The old entry must go before it->second changes, as the tree finds it by score and
        // device together. A device at 500 that offers 700 has (500, device) erased and (700,
        // device) inserted; an offer of 500 or less has already returned.
        board->tree.erase(Entry{it->second, *bits});
        it->second = score;
    }
    board->tree.insert(Entry{score, *bits});
}

std::optional<int32_t> RankIndex::ScoreOf(const std::string& game, const std::string& period,
                                          const std::string& device) const {
    const auto bits = BitsOf(device);
    if (!bits) return std::nullopt;
    std::shared_lock lock(_mutex);
    const auto board = _boards.find({game, period});
    if (board == _boards.end()) return std::nullopt;
    const auto it = board->second->scores.find(*bits);
    if (it == board->second->scores.end()) return std::nullopt;
    return it->second;
}

int64_t RankIndex::CountAbove(const std::string& game, const std::string& period, int32_t score) const {
    std::shared_lock lock(_mutex);
    const auto board = _boards.find({game, period});
    if (board == _boards.end()) return 0;
    // Every entry ordered before the smallest possible entry of this score has a higher one.
    constexpr uint64_t kTop = std::numeric_limits<uint64_t>::max();
    // order_of_key counts the entries strictly before the key. With scores 900, 700, 700 and 500,
    // asking for 700 gives 1, since the key stands ahead of both 700s.
    return static_cast<int64_t>(board->second->tree.order_of_key(Entry{score, {kTop, kTop}}));
}

void RankIndex::DropEnded(int64_t nowSeconds) {
    std::unique_lock lock(_mutex);
    std::erase_if(_boards, [nowSeconds](const auto& board) {
        // At now 1000 a board ending at 1000 goes and one ending at 1001 stays.
        return board.second->endsAt > 0 && board.second->endsAt <= nowSeconds;
    });
}

void RankIndex::Clear() {
    std::unique_lock lock(_mutex);
    _boards.clear();
}

}  // namespace BrickVolley::Server
