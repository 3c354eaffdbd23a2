// The record arena: one reserved region that holds every drawing record, addressed by 32-bit offsets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// An address ("Adr") is a signed 32-bit offset into the arena; 0 means none.
// Offsets keep the byte arithmetic of the record layouts valid (a segment entry
// is addressed inside its record, the end point is the last 20 bytes, ...).
using Adr = int32_t;

namespace arena_detail {
// The base once the region is reserved: set once, never moved. Every record access reads it, so
// the test for it is inline.
extern uint8_t* ReservedBase;
uint8_t* Reserve();
// One byte a page, set once the page is listed as written (every write looks at it).
extern uint8_t* PageListed;
void ListPage(int64_t page);
}  // namespace arena_detail

// Base of the arena; AdrPtr(a) is the first byte of the record at a.
// Contract: a names memory inside the arena (a live record or inside one).
inline uint8_t* ArenaBase() {
  uint8_t* base = arena_detail::ReservedBase;
  return base ? base : arena_detail::Reserve();
}
inline uint8_t* AdrPtr(Adr a) { return ArenaBase() + a; }

// Allocates a block of at least size bytes (size > 0) and returns its address, or 0
// when the arena is exhausted or size is out of range. The memory is zeroed.
Adr ArenaAlloc(int32_t size);

// Returns a block to the free list of its size class. 0 is ignored.
void ArenaFree(Adr a);

// True when a is the address of a block handed out by ArenaAlloc and not freed since.
// Safe for any value of a: it never reads outside the arena.
bool ArenaIsLive(Adr a);

// Counts the allocations of the block at a's place: a holder that keeps an address
// beyond one command (undo, the operation list, a plug-in) stores it with the generation
// and later asks ArenaIsLive(a) && ArenaGeneration(a) == kept, which detects reuse.
// 0 for an address that is not live.
uint32_t ArenaGeneration(Adr a);

// Usable capacity of the live block at a (at least the size asked for).
int32_t ArenaCapacity(Adr a);

// How many allocations the arena has refused for want of room: a caller whose composite operation
// failed (a text laid out, say) compares it before and after to tell a full arena from bad input.
uint64_t ArenaRefusals();

// Bytes handed out and not freed (block capacities); for benchmarks and the debug panel.
size_t ArenaBytesInUse();

// About how many more bytes of records the arena can hold (its limit less the bytes in use), for a
// command that checks a large request before making any of it; blocks' headers and rounding are
// not counted, so a request near the answer may still fail midway.
size_t ArenaBytesLeft();

// Frees every block at once: a fresh, empty arena. For start-up and tests only.
void ArenaReset();

// Lets the arena carve no block beyond its first bytes bytes (0: the whole reservation), so that
// a test can run it out of memory with a small input. For tests only; ArenaReset keeps it.
void ArenaCapForTests(size_t bytes);

// ---- Written pages ----
// The arena lists the pages it has had written since the list was last taken, so that whoever
// follows the drawing (the snap index) looks at the records on those pages only. Every write into
// a record marks its bytes: the accessors of records.h do, and whole-block copies go through
// ArenaWrite. Blocks being allocated and freed mark their pages too.
constexpr int64_t ArenaPageBytes = 4096;

// Marks bytes bytes from a (inside the arena) as written.
inline void ArenaMarkWritten(Adr a, size_t bytes) {
  if (bytes == 0 || arena_detail::PageListed == nullptr) return;
  const int64_t last = (int64_t(a) + int64_t(bytes) - 1) / ArenaPageBytes;
  for (int64_t page = a / ArenaPageBytes; page <= last; ++page)
    if (arena_detail::PageListed[page] == 0) arena_detail::ListPage(page);
}

// Copies bytes bytes from `from` (which may lie in the arena) to a, and marks them written.
void ArenaWrite(Adr a, const void* from, size_t bytes);

// The pages (address / ArenaPageBytes) written since the last call, ascending; the list starts
// afresh. False when the arena was reset since, or the list was never taken: everything counts as
// written. The list has one taker.
bool ArenaTakeWritten(std::vector<int64_t>& pages);
