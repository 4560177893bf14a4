#pragma once
// glibc allocator settings handed to the web view's processes through their environment.
#include <string>
#include <string_view>

namespace zorv::shell {

// glibc raises its thresholds for returning memory each time a large block is freed, up to 32 MiB
// for handing big blocks to their own mappings and 64 MiB for trimming the heap's top. The web
// process frees many large blocks in its first seconds, and from then on kept ~8 MiB of freed
// memory it never gave back, and more with each hour of a live session. Fixing the trim threshold
// at its default (128 KiB) also fixes the other one, so freed memory goes back to the system as it
// did before the first large block. Returns `existing` (the GLIBC_TUNABLES value, maybe empty) with
// that setting added, or unchanged when it already sets either threshold: a choice made in the
// environment stays.
std::string with_fixed_malloc_thresholds(std::string_view existing);

}  // namespace zorv::shell
