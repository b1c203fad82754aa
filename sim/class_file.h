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
// keeps its default. Other keys (a cargo definition's UcDescription, ...)
// are left to their readers.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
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
};

// The class file's name as the simulator names it.
std::string ClassFileName(const std::string& className);

// Reads the class file of `className`. False with `error` naming the file
// when the name is no class name or the file is missing or unreadable.
bool ReadClassFile(const std::string& className, ClassFile& out, std::string& error);

// Class files as read, by class name: a class file is parsed once and read
// again only when it has changed on disk (time or size) or is gone, so that
// creating vessels of one class costs no parsing while a world that rewrites
// a class file still builds from what the file says.
class ClassFileCache {
 public:
  // The class file of `className`, or null with `error` as ReadClassFile.
  const ClassFile* Get(const std::string& className, std::string& error);

 private:
  struct Entry {
    ClassFile file;
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
    bool settled = false;  // false: read afresh at the next Get
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace sim

// The configuration handle handed to clbkSetClassCaps.
struct HostConfig {
  sim::ClassFile file;
};
