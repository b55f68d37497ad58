#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tickwell {

// One strip's level bytes of a take, one per column. The bytes are immutable and shared between
// copies: the take lists of the timeline's undo snapshots hold megabytes of levels, and a copy of
// a list must cost pointers, not bytes.
class LevelBytes {
public:
    LevelBytes() = default;
    explicit LevelBytes(std::vector<std::uint8_t> bytes)
        : storage_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}

    std::span<const std::uint8_t> bytes() const {
        return storage_ ? std::span<const std::uint8_t>(*storage_) : std::span<const std::uint8_t>();
    }
    std::size_t size() const { return storage_ ? storage_->size() : 0; }
    bool empty() const { return size() == 0; }
    std::uint8_t operator[](std::size_t i) const { return (*storage_)[i]; }

    // Equal contents are equal, whether shared or not.
    friend bool operator==(const LevelBytes& a, const LevelBytes& b) {
        if (a.storage_ == b.storage_) return true;
        const auto x = a.bytes();
        const auto y = b.bytes();
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> storage_;
};

}  // namespace tickwell
