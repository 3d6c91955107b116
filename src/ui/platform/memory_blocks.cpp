/*
 * Routes allocation and freeing through one shared MemoryBlocks, built on first use; freeing null
 * does nothing.
 */
#include "ui/platform/memory_blocks.h"

namespace platform {

MemoryBlocks& Blocks() {
  static MemoryBlocks blocks;
  return blocks;
}

void* AllocateBlock(std::size_t bytes) { return Blocks().Allocate(bytes); }

void FreeBlock(void* block) {
  if (block != nullptr) Blocks().Free(block);
}

}  // namespace platform
