// The record arena: a 2 GiB reservation carved into size-classed blocks with O(1) free lists.
#include "model/records/arena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace {

// Every block is preceded by an 8-byte header and starts on an 8-byte granule.
constexpr int64_t Granule = 8;
constexpr int64_t HeaderSize = 8;

// Classes 1..128 hold 8, 16, ... 1024 bytes; above that every power of two is split into eight
// steps, so a block wastes at most an eighth of its capacity.
constexpr int64_t SmallLimit = 1024;
constexpr int SmallClasses = 128;
constexpr int ClassCount = SmallClasses + 8 * 21 + 1;

// The reservation; the top keeps a page of slack so that rec + Size never overflows an Adr.
constexpr int64_t ReserveBytes = int64_t(1) << 31;
constexpr int64_t TopSlack = 4096;
// The smallest reservation accepted when the system refuses the full one (a tight ulimit -v).
constexpr int64_t MinReserveBytes = int64_t(1) << 26;

// Freed blocks at least this large hand their pages back to the system.
constexpr int64_t ReleaseLimit = 256 * 1024;

struct TBlockHeader {
  uint32_t Generation;  // allocations of this block so far; 1 after the first
  uint16_t SizeClass;
  uint8_t Live;
  uint8_t Spare;
};
static_assert(sizeof(TBlockHeader) == HeaderSize);

// The heap of the records. StartMap has one bit per granule, set where a block begins: it tells a
// real block from bytes inside one, whatever those bytes hold.
struct TArena {
  uint8_t* Base = nullptr;
  uint64_t* StartMap = nullptr;
  int64_t Limit = 0;  // usable bytes of the reservation
  int64_t TestCap = 0;  // > 0: a lower limit set by a test
  int64_t Top = 0;    // end of the carved part
  int64_t PageSize = 4096;
  size_t BytesInUse = 0;
  uint64_t Refused = 0;  // allocations refused for want of room
  std::array<Adr, ClassCount> FreeHead{};
  std::vector<int64_t> Written;  // pages listed in arena_detail::PageListed, in the order written
  bool WrittenOverflow = true;   // reset, or never taken: all count as written
};


TArena Arena;

int SizeClass(int64_t size) {
  if (size <= SmallLimit) return int((size + Granule - 1) / Granule);
  uint64_t s = uint64_t(size - 1);
  int e = std::bit_width(s) - 1;  // 10..30
  int step = int((s >> (e - 3)) & 7);
  return SmallClasses + (e - 10) * 8 + step + 1;
}

int64_t ClassCapacity(int cls) {
  if (cls <= SmallClasses) return cls * Granule;
  int k = cls - SmallClasses - 1;
  int e = 10 + k / 8;
  return int64_t(8 + k % 8 + 1) << (e - 3);
}

TBlockHeader ReadHeader(Adr a) {
  TBlockHeader h;
  std::memcpy(&h, Arena.Base + a - HeaderSize, sizeof h);
  return h;
}

void WriteHeader(Adr a, const TBlockHeader& h) {
  std::memcpy(Arena.Base + a - HeaderSize, &h, sizeof h);
}

bool IsBlockStart(int64_t a) {
  int64_t g = a / Granule;
  return (Arena.StartMap[g / 64] >> (g % 64)) & 1;
}

void MarkBlockStart(int64_t a) {
  int64_t g = a / Granule;
  Arena.StartMap[g / 64] |= uint64_t(1) << (g % 64);
}

void* ReserveRegion(int64_t bytes) {
  void* p = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                 -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

// Reserves the region once; halves the request when the system refuses it.
bool EnsureReserved() {
  if (Arena.Base) return true;
  for (int64_t bytes = ReserveBytes; bytes >= MinReserveBytes; bytes /= 2) {
    void* base = ReserveRegion(bytes);
    if (!base) continue;
    void* map = ReserveRegion(bytes / Granule / 8);
    void* listed = ReserveRegion(bytes / ArenaPageBytes);
    if (!map || !listed) {
      munmap(base, size_t(bytes));
      if (map) munmap(map, size_t(bytes / Granule / 8));
      if (listed) munmap(listed, size_t(bytes / ArenaPageBytes));
      continue;
    }
    arena_detail::PageListed = static_cast<uint8_t*>(listed);
    Arena.Base = static_cast<uint8_t*>(base);
    arena_detail::ReservedBase = Arena.Base;
    Arena.StartMap = static_cast<uint64_t*>(map);
    Arena.Limit = bytes - TopSlack;
    Arena.PageSize = sysconf(_SC_PAGESIZE);
    return true;
  }
  return false;
}

// The pages wholly inside a large block past its free-list link: handed back to the system when
// the block is freed, they read as zero when it is reused and need no clearing.
struct TPageRange {
  int64_t First = 0, Last = 0;
  bool Empty() const { return Last <= First; }
};

TPageRange ReleasablePages(Adr a, int64_t capacity) {
  if (capacity < ReleaseLimit) return {};
  return {(a + Granule + Arena.PageSize - 1) / Arena.PageSize * Arena.PageSize,
          (a + capacity) / Arena.PageSize * Arena.PageSize};
}

Adr CarveBlock(int cls) {
  int64_t a = Arena.Top + HeaderSize;
  int64_t end = a + ClassCapacity(cls);
  if (end > Arena.Limit || (Arena.TestCap > 0 && end > Arena.TestCap)) return 0;
  Arena.Top = end;
  MarkBlockStart(a);
  ArenaMarkWritten(Adr(a - HeaderSize), size_t(HeaderSize + 1));
  return Adr(a);  // never touched before: already zero
}

Adr PopFree(int cls) {
  Adr a = Arena.FreeHead[cls];
  if (a == 0) return 0;
  Adr next;
  std::memcpy(&next, Arena.Base + a, sizeof next);
  Arena.FreeHead[cls] = next;
  int64_t capacity = ClassCapacity(cls);
  TPageRange released = ReleasablePages(a, capacity);
  if (released.Empty()) {
    std::memset(Arena.Base + a, 0, size_t(capacity));
  } else {
    std::memset(Arena.Base + a, 0, size_t(released.First - a));
    std::memset(Arena.Base + released.Last, 0, size_t(a + capacity - released.Last));
  }
  ArenaMarkWritten(a, size_t(capacity));
  return a;
}

}  // namespace

uint8_t* arena_detail::ReservedBase = nullptr;
uint8_t* arena_detail::PageListed = nullptr;

void arena_detail::ListPage(int64_t page) {
  PageListed[page] = 1;
  // A page is listed once, so the list stays within a page number per page of the arena.
  if (!Arena.WrittenOverflow) Arena.Written.push_back(page);
}

void ArenaWrite(Adr a, const void* from, size_t bytes) {
  std::memmove(AdrPtr(a), from, bytes);
  ArenaMarkWritten(a, bytes);
}

bool ArenaTakeWritten(std::vector<int64_t>& pages) {
  pages.clear();
  if (!EnsureReserved()) return false;
  const bool listed = !Arena.WrittenOverflow;
  if (listed) {
    for (int64_t page : Arena.Written) arena_detail::PageListed[page] = 0;
    pages.swap(Arena.Written);
    std::sort(pages.begin(), pages.end());
  } else {
    std::memset(arena_detail::PageListed, 0, size_t((Arena.Top + ArenaPageBytes - 1) / ArenaPageBytes));
  }
  Arena.Written.clear();
  Arena.WrittenOverflow = false;
  return listed;
}

uint8_t* arena_detail::Reserve() {
  EnsureReserved();
  return Arena.Base;
}

Adr ArenaAlloc(int32_t size) {
  if (size <= 0 || !EnsureReserved()) return 0;
  int cls = SizeClass(size);
  bool reused = Arena.FreeHead[cls] != 0;
  Adr a = reused ? PopFree(cls) : CarveBlock(cls);
  if (a == 0) {
    ++Arena.Refused;
    return 0;
  }
  TBlockHeader h = reused ? ReadHeader(a) : TBlockHeader{0, uint16_t(cls), 0, 0};
  if (++h.Generation == 0) h.Generation = 1;  // 0 stays "not live"
  h.Live = 1;
  WriteHeader(a, h);
  Arena.BytesInUse += size_t(ClassCapacity(cls));
  return a;
}

void ArenaFree(Adr a) {
  if (!ArenaIsLive(a)) return;  // 0, a stray address or a second free
  TBlockHeader h = ReadHeader(a);
  h.Live = 0;
  WriteHeader(a, h);
  int64_t capacity = ClassCapacity(h.SizeClass);
  Arena.BytesInUse -= size_t(capacity);
  TPageRange released = ReleasablePages(a, capacity);
  if (!released.Empty()) {
    madvise(Arena.Base + released.First, size_t(released.Last - released.First), MADV_DONTNEED);
  }
  std::memcpy(Arena.Base + a, &Arena.FreeHead[h.SizeClass], sizeof(Adr));
  ArenaMarkWritten(a, sizeof(Adr));
  Arena.FreeHead[h.SizeClass] = a;
}

bool ArenaIsLive(Adr a) {
  if (a <= 0 || a % Granule != 0 || a >= Arena.Top) return false;
  return IsBlockStart(a) && ReadHeader(a).Live == 1;
}

uint32_t ArenaGeneration(Adr a) {
  return ArenaIsLive(a) ? ReadHeader(a).Generation : 0;
}

int32_t ArenaCapacity(Adr a) {
  return ArenaIsLive(a) ? int32_t(ClassCapacity(ReadHeader(a).SizeClass)) : 0;
}

size_t ArenaBytesInUse() {
  return Arena.BytesInUse;
}

size_t ArenaBytesLeft() {
  ArenaBase();
  const int64_t limit = Arena.TestCap > 0 ? std::min(Arena.TestCap, Arena.Limit) : Arena.Limit;
  const int64_t left = limit - int64_t(Arena.BytesInUse);
  return left > 0 ? size_t(left) : 0;
}

uint64_t ArenaRefusals() {
  return Arena.Refused;
}

void ArenaCapForTests(size_t bytes) {
  Arena.TestCap = int64_t(bytes);
}

void ArenaReset() {
  if (!Arena.Base) return;
  if (Arena.Top > 0) {
    madvise(Arena.Base, size_t(Arena.Top), MADV_DONTNEED);
    size_t mapBytes = size_t((Arena.Top / Granule + 63) / 64 * sizeof(uint64_t));
    madvise(Arena.StartMap, mapBytes, MADV_DONTNEED);
  }
  std::memset(arena_detail::PageListed, 0, size_t((Arena.Top + ArenaPageBytes - 1) / ArenaPageBytes));
  Arena.Written.clear();
  Arena.WrittenOverflow = true;
  Arena.Top = 0;
  Arena.BytesInUse = 0;
  Arena.FreeHead.fill(0);
}
