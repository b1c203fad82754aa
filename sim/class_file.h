// Class files config\vessels\<class>.cfg: what the host builds a vessel from.
//
// Text lines, read as a simulator reads them: a ';' anywhere starts a
// comment to the line's end, and a NUL byte ends the line; "Key = Value"
// with key names compared without letter case. The host reads Module,
// MeshName (its first word), Mass, Size, ADCtrlMode (each the number the
// value begins with), TouchdownPoints, and the lists
// BEGIN_ATTACHMENT..END_ATTACHMENT ("P|C x y z dx dy dz rx ry rz id", the id
// one word) and BEGIN_DOCKLIST..END_DOCKLIST ("x y z dx dy dz rx ry rz").
// A value or a list line that cannot be read is passed over and the key
// keeps its default. Other keys (a cargo definition's UcDescription, a
// module's own keys, ...) are kept as items for their readers: a module
// reads them through oapiReadItem_int while its class is set up.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/api.h"

namespace sim {

struct ClassAttachment {
  bool toParent;  // 'P': towards a parent; 'C': for children
  VECTOR3 pos, dir, rot;
  std::string id;  // the word after the nine numbers
};

struct ClassDock {
  VECTOR3 pos, dir, rot;
};

// A "Key = Value" line outside the lists, as the reader saw it: the comment
// cut off, the key and the value without their surrounding blanks.
struct ClassItem {
  std::string key, value;
};

struct ClassFile {
  std::string path;      // file read
  std::string module;    // empty: a generic vessel
  std::string meshName;  // mesh 0 of a generic vessel; empty for none
  bool hasMass = false;
  double mass = 0;  // empty mass, kg
  bool hasSize = false;
  double size = 1;       // m
  DWORD adCtrlMode = 0;  // aerodynamic control mode bits
  bool hasTouchdown = false;
  VECTOR3 touchdown[3];                      // vessel frame, m
  std::vector<ClassAttachment> attachments;  // in file order
  std::vector<ClassDock> docks;              // in file order
  std::vector<ClassItem> items;              // every key line, in file order
};

// The value of the first item named `key` (letter case aside); null for none.
const std::string* FindClassItem(const ClassFile& file, const std::string& key);

// The class file's name as the simulator names it.
std::string ClassFileName(const std::string& className);

// Reads the class file of `className`. False with `error` naming the file
// when the name is no class name or the file is missing or unreadable.
bool ReadClassFile(const std::string& className, ClassFile& out, std::string& error);

// Time and size of a file as one look at it gives them.
struct FileStamp {
  int64_t nanos = 0;  // last write, ns since the system clock's epoch
  uint64_t size = 0;  // bytes
  uint64_t id = 0;    // the file's number on its device (0 where there is none)
  uint64_t device = 0;
  bool operator==(const FileStamp& o) const {
    return nanos == o.nanos && size == o.size && id == o.id && device == o.device;
  }
};
// The stamp of the file at `path` (one stat); false when it cannot be seen.
bool StampOf(const std::string& path, FileStamp& out);

// Class files as read, by class name: a class file is parsed once and read
// again only when it has changed on disk (time or size) or is gone, so that
// creating vessels of one class costs no parsing while a world that rewrites
// a class file still builds from what the file says. Within one load (a
// scenario's reading, or one step with the creations before it) a class
// file is looked at once: a burst of creations of one class costs one stat.
class ClassFileCache {
 public:
  // The class file of `className`, or null with `error` as ReadClassFile.
  // Shared: a vessel being built keeps what it was built from, even when a
  // creation during its set-up reads the file afresh.
  std::shared_ptr<const ClassFile> Get(const std::string& className, std::string& error);
  // A new load begins: each class file is looked at again at its next Get.
  void NewLoad() { ++load_; }

 private:
  struct Entry {
    std::shared_ptr<const ClassFile> file;
    FileStamp stamp;
    bool settled = false;  // false: read afresh at the next Get
    uint64_t seenIn = 0;   // the load in which the stamp was last confirmed
  };
  std::map<std::string, Entry> entries_;
  uint64_t load_ = 1;  // the load under way
};

}  // namespace sim

// The configuration handle handed to clbkSetClassCaps.
struct HostConfig {
  std::shared_ptr<const sim::ClassFile> file;
};
