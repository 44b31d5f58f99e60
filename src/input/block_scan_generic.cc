// The block scan where no vector unit is assumed: the plain kernels for every
// unit asked for.

#include "input/block_scan_kernels.h"

namespace quendrax {

VectorUnit DetectVectorUnit() { return VectorUnit::Scalar; }

bool ScanBlock(VectorUnit /*unit*/, const char* data, int32_t size,
               FeedMap& feeds, FeedMap& strips) {
  return ScanBlockPlain(data, size, feeds, strips);
}

int32_t CompactBlock(VectorUnit /*unit*/, char* data, int32_t size,
                     const FeedMap& strips) {
  return CompactBlockPlain(data, size, strips);
}

int32_t PrepareBlock(VectorUnit unit, char* data, int32_t size,
                     LineEnds& ends) {
  return PrepareBlockSteps(unit, data, size, ends);
}

int32_t ListFeeds(VectorUnit /*unit*/, const FeedMap& feeds, int32_t size,
                  uint16_t* list) {
  return ListFeedsBody(feeds, size, list);
}

}  // namespace quendrax
