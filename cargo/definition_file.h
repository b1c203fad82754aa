// Cargo definition files of the UCGO add-on: config\vessels\UCGO\Cargos\<name>.cfg.
// The same file is the host's class file of the loose unit, so the manager
// reads only the few keys it needs and skips every other line.
#pragma once

// Longest cargo name taken from a given name, in characters.
const int kCargoNameMax = 98;
// Longest definition line read at once; the rest of a longer line is the next line.
const int kDefinitionLineMax = 254;
// Largest definition file read, bytes. A definition is a few hundred bytes;
// one that goes on beyond this (a link to an endless file) is refused as a
// missing one is, rather than read for ever. The host reads the same file as
// the unit's class file, up to its own larger bound.
const long kDefinitionFileMaxBytes = 64 * 1024;
// Longest description value read before it is cut.
const int kDefinitionDescriptionMax = 49;
// Longest name prefix kept.
const int kDefinitionPrefixMax = 7;
// Folder of the definition files and the class-name prefix of loose units.
const char kCargoFolder[] = "config\\vessels\\UCGO\\Cargos\\";
const char kCargoClassPrefix[] = "UCGO\\Cargos\\";

// What a definition file yields to stowing.
struct CargoDefinition {
  char cargoName[kCargoNameMax + 1];                // resolved name, as kept in a slot
  char meshName[kDefinitionLineMax + 1];            // MeshName: first word of the value
  char namePrefix[kDefinitionPrefixMax + 1];        // ucForceName, "" when absent
  char description[kDefinitionDescriptionMax + 1];  // UcDescription, cut at ';' etc.
  double mass;  // Mass, kg; 0 until a readable value; +-infinity when beyond a double
  bool hasMesh, hasDescription, hasMass, hasGrappleMark;
};

enum class DefinitionOutcome {
  Complete,    // all four marks found
  Incomplete,  // the file was read but a mark is missing (stowing: -2)
  Refused,     // name refused, file not found, no regular file or too large (stowing: 0)
};

// The cargo name within `name` (a bare name, a file name or a class name
// containing "UCGO\Cargos\"), cut to 98 characters. False when the name is
// refused: "none", a name that could leave the cargo folder, or one that the
// scenario line could not hold (a ','). `out` holds kCargoNameMax + 1 bytes.
bool ResolveCargoName(const char* name, char* out);

// The stored form of a resolved name: a trailing ".cfg" (any case) dropped.
void StoredCargoName(const char* resolved, char* out, int size);

// Resolves `name`, opens and reads its definition file.
DefinitionOutcome ReadCargoDefinition(const char* name, CargoDefinition& def);
