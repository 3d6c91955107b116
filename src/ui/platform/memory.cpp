/*
 * Passes block requests to the current device; a null block never reaches its FreeBlock.
 */
#include "ui/platform/memory.h"

#include "ui/platform/device.h"

namespace platform {

void* AllocateBlock(std::size_t bytes) { return CurrentDevice().AllocateBlock(bytes); }

void FreeBlock(void* block, std::size_t bytes) {
  if (block != nullptr) CurrentDevice().FreeBlock(block, bytes);
}

}  // namespace platform
