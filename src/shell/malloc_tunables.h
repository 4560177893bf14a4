#pragma once
// glibc allocator settings handed to the web view's processes through their environment.
#include <string>
#include <string_view>

namespace zorv::shell {

// glibc raises its thresholds for returning memory each time a large block is freed, up to 32 MiB
// for handing big blocks to their own mappings and 64 MiB for trimming the heap's top. The web
// process frees many large blocks in its first seconds, and from then on kept ~8 MiB of freed
// memory it never gave back, and more with each hour of a live session. Setting the mapping
// threshold fixes both: trimming stays at its default (128 KiB), so freed memory goes back to the
// system as it did before the first large block, and blocks get mappings of their own from 256 KiB
// (twice the default): while the web process sets up its compositor, Mesa's software renderer
// allocates and frees a 144 KiB block a few hundred times, which at the default were each a new
// mapping, ~10 ms before the page could start loading. Returns `existing` (the GLIBC_TUNABLES
// value, maybe empty) with that setting added, or unchanged when it already sets either
// threshold: a choice made in the environment stays.
std::string with_fixed_malloc_thresholds(std::string_view existing);

}  // namespace zorv::shell
