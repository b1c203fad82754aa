// Storage of the host's object records: bodies, vessels and mesh templates.
// A record's address is its handle, and addresses come in order from a large
// reserved range of address space and are never handed out twice. So a
// handle of a deleted vessel or of an ended world can never name a later
// record, while the memory behind records that are gone goes back to the
// system a block at a time: the host's memory stays flat however many
// vessels come and go.
//
// A handle is checked in constant time without hashing: is it inside the
// range, on a record boundary, in a block that is still held by this world?
// Records of one world lie one after the other in creation order, so a pass
// over the live vessels reads memory in order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "sim/objects.h"

namespace sim {

namespace arena_detail {

constexpr size_t RoundUp(size_t n, size_t to) {
  return (n + to - 1) / to * to;
}

// Every record kind fits one slot; slots are cache-line aligned.
constexpr size_t kSlotBytes =
    RoundUp(std::max(sizeof(Vessel), std::max(sizeof(Body), sizeof(HostMesh))), 64);
// A block is the unit of memory taken from and given back to the system.
constexpr size_t kBlockBytes = RoundUp(kSlotBytes * 64, 65536);
constexpr uint32_t kSlotsPerBlock = static_cast<uint32_t>(kBlockBytes / kSlotBytes);

struct Region {
  char* base;       // reserved, not yet usable
  uint32_t first;   // global number of its first block
  uint32_t blocks;  // blocks it can hold
};

struct BlockInfo {
  uint64_t owner;    // store holding the block; 0 once given back
  uint32_t used;     // slots handed out, from the block's start
  uint32_t retired;  // of those, records that are gone
};

// Address space of the whole process. Never freed: a world that ends
// during static destruction must still find it.
struct Arena {
  std::vector<Region> regions;
  std::vector<BlockInfo> blocks;  // by global block number, 16 bytes a block ever used
  uint64_t nextOwner = 1;
};

Arena& TheArena();

}  // namespace arena_detail

class RecordStore {
 public:
  RecordStore();
  ~RecordStore();  // destroys every record still held and gives the memory back
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // A new record, constructed in place; null only when no address space is left.
  template <class T>
  T* New() {
    void* slot = TakeSlot(sizeof(T));
    return slot ? new (slot) T() : nullptr;
  }

  // The record is gone: once every record of its block is gone, the block is
  // destroyed and its memory given back. The record may be read until then.
  void Retire(HostObject* record);
  // From now on a block whose records are all gone has them destroyed at
  // once but keeps its pages until the store goes, which gives them back in
  // runs of neighbouring blocks: for a world that ends.
  void KeepPagesUntilTheEnd() { keepPages_ = true; }

  // The record behind `handle` if it is one of this store's, else null. It
  // reads no memory of blocks already given back. Inline: every host call
  // checks its handle here.
  HostObject* Find(const void* handle) const {
    using namespace arena_detail;
    uintptr_t h = reinterpret_cast<uintptr_t>(handle);
    for (const Region& r : arena_->regions) {
      uintptr_t off = h - reinterpret_cast<uintptr_t>(r.base);
      if (off >= uintptr_t(r.blocks) * kBlockBytes) continue;
      size_t block = r.first + off / kBlockBytes;
      size_t within = off % kBlockBytes;
      if (within % kSlotBytes != 0 || block >= arena_->blocks.size()) return nullptr;
      const BlockInfo& info = arena_->blocks[block];
      if (info.owner != owner_ || within / kSlotBytes >= info.used) return nullptr;
      return reinterpret_cast<HostObject*>(h);
    }
    return nullptr;
  }

  // Largest record the store can hold, bytes.
  static size_t SlotBytes();

 private:
  void* TakeSlot(size_t bytes);
  void ReleaseBlock(uint32_t block);
  void DestroyRecords(uint32_t block);

  arena_detail::Arena* arena_;    // the process-wide address space
  uint64_t owner_;                // process-wide serial of this store, never reused
  uint32_t open_ = UINT32_MAX;    // block new records go into; none yet
  std::vector<uint32_t> blocks_;  // blocks of this store not yet given back
  bool keepPages_ = false;        // see KeepPagesUntilTheEnd
};

}  // namespace sim
