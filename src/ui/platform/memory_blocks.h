// Memory blocks for saved screen areas and pictures: allocation reports failure (nullptr) instead
// of ending the program (the caller goes on without the feature), an optional limit caps the
// total, and the counters let tests and soak runs see that nothing grows. There is one pool;
// installing a device frees the blocks still held and starts it afresh.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace platform {

class MemoryBlocks {
 public:
  MemoryBlocks() = default;
  MemoryBlocks(const MemoryBlocks&) = delete;
  MemoryBlocks& operator=(const MemoryBlocks&) = delete;
  ~MemoryBlocks() { Reset(); }

  // Frees every block still held; no limit, counters at zero.
  void Reset() {
    for (auto& [block, bytes] : live_) std::free(block);
    live_.clear();
    limit_ = std::numeric_limits<std::size_t>::max();
    in_use_ = 0;
    allocations_ = 0;
    failures_ = 0;
  }

  void SetLimit(std::size_t bytes) { limit_ = bytes; }

  void* Allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > limit_ || in_use_ > limit_ - bytes) {
      ++failures_;
      return nullptr;
    }
    void* block = std::malloc(bytes);
    if (block == nullptr) {
      ++failures_;
      return nullptr;
    }
    live_.emplace(block, bytes);
    in_use_ += bytes;
    ++allocations_;
    return block;
  }

  // Frees a block this pool gave out; anything else is ignored rather than corrupting the heap.
  void Free(void* block) {
    auto it = live_.find(block);
    if (it == live_.end()) return;
    in_use_ -= it->second;
    std::free(block);
    live_.erase(it);
  }

  std::size_t InUse() const { return in_use_; }
  std::size_t LiveBlocks() const { return live_.size(); }
  long Allocations() const { return allocations_; }
  long Failures() const { return failures_; }

 private:
  std::unordered_map<void*, std::size_t> live_;
  std::size_t limit_ = std::numeric_limits<std::size_t>::max();
  std::size_t in_use_ = 0;
  long allocations_ = 0;
  long failures_ = 0;
};

// The program's one pool.
MemoryBlocks& Blocks();

// nullptr when the pool is short; freeing nullptr does nothing.
void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* block);

}  // namespace platform
