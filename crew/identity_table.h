// The crew add-on's identity table: role codes and the crew vessel mesh of
// each role, built once per process from the names of the files in the add-on's
// identity folder, completed by built-in entries when the folder holds few.
#pragma once

const int kIdentityEntries = 255;    // room of the table
const int kIdentityFileLimit = 253;  // the folder is read while fewer entries are filled
const int kIdentityTextField = 25;   // role word and mesh name: 24 characters and terminator

struct IdentityEntry {
  char roleCode[5];                   // 2 to 4 characters; empty only in entry 0
  char roleWord[kIdentityTextField];  // such as "technician"
  char meshName[kIdentityTextField];  // such as "ummu/ummuTECH"; empty marks the end
};

struct IdentityTable {
  IdentityEntry entries[kIdentityEntries];  // filled from 0 upward
  int count;                                // filled entries
  int loaded;                               // 1 once LoadIdentityTable has run
};

// Fills the module-wide table from "config\UMMUIdConfig\*.cfg".
void LoadIdentityTable();

// Mesh name of the crew vessel for a role code, letter case ignored; "ummu/ummu"
// for an absent, empty or unknown code. The text is module-wide and overwritten
// by the next call.
const char* MeshForRoleCode(const char* roleCode);
