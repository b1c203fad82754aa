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

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "host/api.h"

namespace sim {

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

  // The record behind `handle` if it is one of this store's, else null. It
  // reads no memory of blocks already given back.
  HostObject* Find(const void* handle) const;

  // Largest record the store can hold, bytes.
  static size_t SlotBytes();

 private:
  void* TakeSlot(size_t bytes);
  void ReleaseBlock(uint32_t block);

  uint64_t owner_;                // process-wide serial of this store, never reused
  uint32_t open_ = UINT32_MAX;    // block new records go into; none yet
  std::vector<uint32_t> blocks_;  // blocks of this store not yet given back
};

}  // namespace sim
