#include "cli/render/HeapTuning.h"

#include "platform/speed/Sanitizers.h"

#include <malloc.h>

namespace {

// Requests below this come from the heap; the few larger buffers of a
// picture come from platform::AllocateLarge in huge pages anyway.
constexpr int kMmapThreshold = 64 << 20;
constexpr int kNeverTrim = -1;

} // namespace

void TuneHeapForPictures()
{
    if constexpr (!platform::kUnderSanitizer) {
        mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, kNeverTrim);
    }
}
