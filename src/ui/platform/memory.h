// Memory blocks for saved screen areas and pictures. A shortage yields no block (nullptr)
// instead of ending the program; the caller goes on without the feature.
#pragma once

#include <cstddef>

namespace platform {

void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* block, std::size_t bytes);

}  // namespace platform
