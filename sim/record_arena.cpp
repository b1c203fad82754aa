#include "sim/record_arena.h"

#include <algorithm>
#include <cstring>

#include "sim/objects.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

// Under AddressSanitizer the leak checker must see the pointers that records
// hold (their texts, their maps): the records live in this reserved range,
// not in the heap, which the checker would otherwise never look into, and
// would report every text of a live record as leaked.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORKEL_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VORKEL_LEAK_CHECKED)
#define VORKEL_LEAK_CHECKED 1
#endif
#if defined(VORKEL_LEAK_CHECKED) && !defined(_WIN32)
#include <sanitizer/lsan_interface.h>
#endif

namespace sim {

using namespace arena_detail;

namespace {

char* Reserve(size_t bytes) {
#if defined(_WIN32)
  return static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS));
#else
  void* p = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<char*>(p);
#endif
}

bool Commit(char* p) {
#if defined(_WIN32)
  return VirtualAlloc(p, kBlockBytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
#else
  return mprotect(p, kBlockBytes, PROT_READ | PROT_WRITE) == 0;
#endif
}

// The pages go back to the system and the block reads as zeros from then
// on: a record pointer still held somewhere reads as a dead record (alive
// false, empty texts) instead of faulting. The addresses stay reserved, so
// they are never handed out again.
void GiveBack(char* p, size_t bytes) {
#if defined(_WIN32)
  std::memset(p, 0, bytes);
  VirtualAlloc(p, bytes, MEM_RESET, PAGE_READWRITE);
#else
  madvise(p, bytes, MADV_DONTNEED);
#endif
}

// A fresh region of address space; the largest that the system grants.
bool AddRegion(Arena& a) {
  for (size_t bytes = size_t(1) << 36; bytes >= (size_t(1) << 26); bytes /= 4) {
    if (char* base = Reserve(bytes)) {
#if defined(VORKEL_LEAK_CHECKED) && !defined(_WIN32)
      __lsan_register_root_region(base, bytes);
#endif
      a.regions.push_back(Region{base, static_cast<uint32_t>(a.blocks.size()),
                                 static_cast<uint32_t>(bytes / kBlockBytes)});
      return true;
    }
  }
  return false;
}

}  // namespace

namespace arena_detail {

Arena& TheArena() {
  static Arena* arena = new Arena;
  return *arena;
}

}  // namespace arena_detail

namespace {

char* BlockAddress(const Arena& a, uint32_t block) {
  for (const Region& r : a.regions)
    if (block >= r.first && block < r.first + r.blocks)
      return r.base + size_t(block - r.first) * kBlockBytes;
  return nullptr;
}

// The global number of the block holding `p` and the offset within it;
// false when `p` is not in the arena.
bool Locate(const Arena& a, const void* p, uint32_t& block, size_t& offset) {
  const char* c = static_cast<const char*>(p);
  for (const Region& r : a.regions) {
    if (c < r.base || c >= r.base + size_t(r.blocks) * kBlockBytes) continue;
    size_t off = static_cast<size_t>(c - r.base);
    block = r.first + static_cast<uint32_t>(off / kBlockBytes);
    offset = off % kBlockBytes;
    return true;
  }
  return false;
}

// A new block at the end of the used address space, committed; UINT32_MAX
// when none can be had.
uint32_t NewBlock(Arena& a, uint64_t owner) {
  uint32_t n = static_cast<uint32_t>(a.blocks.size());
  bool room = !a.regions.empty() && n < a.regions.back().first + a.regions.back().blocks;
  if (!room && !AddRegion(a)) return UINT32_MAX;
  n = static_cast<uint32_t>(a.blocks.size());
  if (!Commit(BlockAddress(a, n))) return UINT32_MAX;
  a.blocks.push_back(BlockInfo{owner, 0, 0});
  return n;
}

}  // namespace

RecordStore::RecordStore() : arena_(&TheArena()), owner_(TheArena().nextOwner++) {}

// Every record still held goes, and the blocks go back to the system in
// address order, each run of neighbouring blocks in one call: one call a
// block costs the system a page-table pass and a flush each.
RecordStore::~RecordStore() {
  Arena& a = TheArena();
  std::sort(blocks_.begin(), blocks_.end());
  size_t i = 0;
  while (i < blocks_.size()) {
    char* start = BlockAddress(a, blocks_[i]);
    size_t j = i + 1;
    while (j < blocks_.size() && BlockAddress(a, blocks_[j]) == start + (j - i) * kBlockBytes) ++j;
    for (size_t k = i; k < j; ++k) DestroyRecords(blocks_[k]);
    GiveBack(start, (j - i) * kBlockBytes);
    i = j;
  }
  blocks_.clear();
}

size_t RecordStore::SlotBytes() {
  return kSlotBytes;
}

void* RecordStore::TakeSlot(size_t bytes) {
  if (bytes > kSlotBytes) return nullptr;
  Arena& a = TheArena();
  if (open_ == UINT32_MAX || a.blocks[open_].used == kSlotsPerBlock) {
    uint32_t previous = open_;
    open_ = NewBlock(a, owner_);
    if (open_ == UINT32_MAX) return nullptr;
    blocks_.push_back(open_);
    // A full block whose records all went while it was open goes now.
    if (previous != UINT32_MAX && a.blocks[previous].retired == a.blocks[previous].used)
      ReleaseBlock(previous);
  }
  BlockInfo& info = a.blocks[open_];
  return BlockAddress(a, open_) + size_t(info.used++) * kSlotBytes;
}

void RecordStore::Retire(HostObject* record) {
  Arena& a = TheArena();
  uint32_t block;
  size_t offset;
  if (!record || !Locate(a, record, block, offset) || a.blocks[block].owner != owner_) return;
  BlockInfo& info = a.blocks[block];
  ++info.retired;
  if (info.retired == info.used && block != open_) ReleaseBlock(block);
}

// Destroys the block's records and marks it given back (the caller gives
// its pages back).
void RecordStore::DestroyRecords(uint32_t block) {
  Arena& a = TheArena();
  BlockInfo& info = a.blocks[block];
  char* base = BlockAddress(a, block);
  for (uint32_t i = 0; i < info.used; ++i)
    reinterpret_cast<HostObject*>(base + size_t(i) * kSlotBytes)->~HostObject();
  info.owner = 0;
  info.used = 0;
  if (block == open_) open_ = UINT32_MAX;
}

void RecordStore::ReleaseBlock(uint32_t block) {
  char* base = BlockAddress(TheArena(), block);
  DestroyRecords(block);
  if (keepPages_) return;  // still in `blocks_`: given back with the store
  GiveBack(base, kBlockBytes);
  auto it = std::find(blocks_.begin(), blocks_.end(), block);
  if (it != blocks_.end()) {
    *it = blocks_.back();
    blocks_.pop_back();
  }
}

}  // namespace sim
