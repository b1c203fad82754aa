// The simulator's vessel interface as the module sees it: value types, opaque
// handles, the VESSEL and VESSEL2 classes and the oapi* functions. The host
// library implements every declaration here; a module links against it and
// exports the three entries that the host looks up by name.
//
// Units throughout: metres, kilograms, seconds, radians unless a comment says
// otherwise. Vessel-frame vectors are (x right, y up, z forward).
#pragma once

#include "host/platform.h"

// ---------------------------------------------------------------- value types

struct VECTOR3 {
  double x, y, z;
};

inline VECTOR3 _V(double x, double y, double z) {
  return VECTOR3{x, y, z};
}

// Row-major 3 x 3 matrix: m12 is row 1, column 2.
struct MATRIX3 {
  double m11, m12, m13;
  double m21, m22, m23;
  double m31, m32, m33;
};

inline MATRIX3 _M(double m11, double m12, double m13, double m21, double m22, double m23,
                  double m31, double m32, double m33) {
  return MATRIX3{m11, m12, m13, m21, m22, m23, m31, m32, m33};
}

// Ordinary 3 x 3 product a · b: element (i, j) is row i of a times column j
// of b. Newly created vessels are turned by multiplying their rotation matrix
// on the right with the rotation about one axis.
inline MATRIX3 MatrixProduct(const MATRIX3& a, const MATRIX3& b) {
  return _M(
      a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31, a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32,
      a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33, a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31,
      a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32, a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33,
      a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31, a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32,
      a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33);
}

// ------------------------------------------------------------ opaque handles

struct HostObject;    // a body or a vessel of the simulation
struct HostMesh;      // a loaded mesh template
struct HostVisual;    // the visual of a vessel
struct HostAttach;    // an attachment point
struct HostDock;      // a docking port
struct HostScenario;  // a scenario file being read or written
struct HostConfig;    // a class configuration file

typedef HostObject* OBJHANDLE;
typedef HostMesh* MESHHANDLE;
typedef HostVisual* VISHANDLE;
typedef HostAttach* ATTACHMENTHANDLE;
typedef HostDock* DOCKHANDLE;
typedef HostScenario* FILEHANDLE;

// -------------------------------------------------------------- state records

// Vessel state, version 1. Positions and velocities are relative to the
// reference body, in global axes.
struct VESSELSTATUS {
  VECTOR3 rpos;       // position relative to rbody, m
  VECTOR3 rvel;       // velocity relative to rbody, m/s
  VECTOR3 vrot;       // angular velocity in the vessel's axes, rad/s
  VECTOR3 arot;       // orientation as Euler angles (x, y, z), rad; see GetRotationMatrix
  double fuel;        // propellant level, 0 to 1
  double eng_main;    // main engine level, -1 to 1
  double eng_hovr;    // hover engine level, 0 to 1
  OBJHANDLE rbody;    // reference body
  OBJHANDLE base;     // surface base when landed at one; null otherwise
  int port;           // docking port of the base, -1 for none
  int status;         // 0 free flight, 1 landed
  VECTOR3 vdata[10];  // vdata[0] = (longitude, latitude, heading), rad, when landed
  double fdata[10];   // unused, 0
  DWORD flag[10];     // unused, 0
};

// Vessel state, extended record. The caller sets `version` (2) before
// GetStatusEx; the host fills the rest.
struct VESSELSTATUS2 {
  DWORD version;    // record version, 2
  DWORD flag;       // request and state flags, 0
  OBJHANDLE rbody;  // reference body
  OBJHANDLE base;   // surface base, null for none
  int port;         // docking port of the base, -1 for none
  int status;       // 0 free flight, 1 landed
  VECTOR3 rpos;     // position relative to rbody, global axes, m
  VECTOR3 rvel;     // velocity relative to rbody, global axes, m/s
  VECTOR3 vrot;     // angular velocity in the vessel's axes, rad/s
  VECTOR3 arot;     // orientation as Euler angles, rad
  double surf_lng;  // longitude on rbody when landed, rad
  double surf_lat;  // latitude on rbody when landed, rad
  double surf_hdg;  // heading on the surface when landed, rad, 0 = north
  DWORD nfuel;      // propellant entries, 0 (not used by this host)
  void* fuel;       // null
  DWORD nthruster;  // thruster entries, 0 (not used by this host)
  void* thruster;   // null
  DWORD ndockinfo;  // docking entries, 0 (docking is kept by the host)
  void* dockinfo;   // null
  DWORD xpdr;       // transponder channel, 0
};

// The HUD area handed to clbkDrawHUD.
struct HUDPAINTSPEC {
  int W, H;        // width and height of the HUD area, pixels
  int CX, CY;      // centre of the HUD area, pixels
  double Scale;    // pixels per degree of view
  int Markersize;  // size of HUD markers, pixels
};

// The virtual-cockpit HUD surface registered with oapiVCRegisterHUD.
struct VCHUDSPEC {
  int nmesh;       // mesh index of the HUD surface, -1 for none
  int ngroup;      // group index within that mesh, -1 for none
  VECTOR3 hudcnt;  // centre of the HUD in the vessel's frame, m
  double size;     // edge length of the HUD, m
};

// A transform applied to mesh groups of a vessel's visual.
struct MESHGROUP_TRANSFORM {
  union {
    struct {
      VECTOR3 ref;   // rotation reference point, mesh frame
      VECTOR3 axis;  // rotation axis, unit vector
      float angle;   // rotation angle, rad
    } rotparam;
    struct {
      VECTOR3 shift;  // translation
    } transparam;
    struct {
      VECTOR3 scale;  // scale factors
    } scaleparam;
  } P;
  int nmesh;  // mesh index of the vessel
  int ngrp;   // group index, -1 = all groups of the mesh
  enum { TRANSLATE, ROTATE, SCALE } transform;
};

// Mesh visibility modes for SetMeshVisibilityMode.
const WORD MESHVIS_NEVER = 0x00;
const WORD MESHVIS_EXTERNAL = 0x01;
const WORD MESHVIS_COCKPIT = 0x02;
const WORD MESHVIS_ALWAYS = 0x03;

// Size of the writable debug-line buffer returned by oapiDebugString, with its
// terminator.
const int OAPI_DEBUG_STRING_SIZE = 256;

// Keyboard scan codes handed to clbkConsumeBufferedKey; the key-state array
// has bit 0x80 set for every key held down.
const DWORD OAPI_KEY_4 = 0x05;
const DWORD OAPI_KEY_6 = 0x07;
const DWORD OAPI_KEY_7 = 0x08;
const DWORD OAPI_KEY_8 = 0x09;
const DWORD OAPI_KEY_E = 0x12;
const DWORD OAPI_KEY_C = 0x2E;
const DWORD OAPI_KEY_LSHIFT = 0x2A;
const DWORD OAPI_KEY_RSHIFT = 0x36;
const DWORD OAPI_KEY_LCONTROL = 0x1D;
const DWORD OAPI_KEY_RCONTROL = 0x9D;
const DWORD OAPI_KEY_LALT = 0x38;
const DWORD OAPI_KEY_RALT = 0xB8;

// ------------------------------------------------------------------- VESSEL

// The host's interface to one vessel. The host owns the vessel's state; these
// calls read and change it. The host holds every vessel by this interface.
class VORKEL_HOST_API VESSEL {
 public:
  VESSEL(OBJHANDLE hVessel, int fmodel = 1);
  virtual ~VESSEL();

  // identity
  OBJHANDLE GetHandle() const;
  char* GetName() const;
  char* GetClassNameA() const;  // null when the vessel has no class

  // shape and mass
  void SetSize(double size);
  double GetSize() const;
  void SetEmptyMass(double m);
  double GetEmptyMass() const;
  double GetMass() const;  // empty mass plus propellant
  void SetCameraOffset(const VECTOR3& co);
  void SetCameraDefaultDirection(const VECTOR3& cd);
  void SetTouchdownPoints(const VECTOR3& pt1, const VECTOR3& pt2, const VECTOR3& pt3);
  DWORD GetADCtrlMode() const;

  // meshes; indices are sparse: a mesh may stand at 24 while 2 to 23 are empty
  UINT AddMesh(const char* meshname, const VECTOR3* ofs = 0);
  UINT AddMesh(MESHHANDLE hMesh, const VECTOR3* ofs = 0);
  UINT InsertMesh(MESHHANDLE hMesh, UINT idx, const VECTOR3* ofs = 0);
  bool ShiftMesh(UINT idx, const VECTOR3& ofs);
  bool DelMesh(UINT idx, bool retain_anim = false);
  void SetMeshVisibilityMode(UINT idx, WORD mode);
  bool MeshgroupTransform(VISHANDLE vis, const MESHGROUP_TRANSFORM& mt) const;

  // state
  void GetStatus(VESSELSTATUS& status) const;
  void GetStatusEx(void* status) const;               // a VESSELSTATUS2 whose version is set
  void AddForce(const VECTOR3& F, const VECTOR3& r);  // vessel frame, this step only

  // attachments
  ATTACHMENTHANDLE CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir,
                                    const VECTOR3& rot, const char* id, bool loose = false);
  bool SetAttachmentParams(ATTACHMENTHANDLE attachment, const VECTOR3& pos, const VECTOR3& dir,
                           const VECTOR3& rot) const;
  void GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3& pos, VECTOR3& dir,
                           VECTOR3& rot) const;
  DWORD AttachmentCount(bool toparent) const;
  ATTACHMENTHANDLE GetAttachmentHandle(bool toparent, DWORD i) const;
  const char* GetAttachmentId(ATTACHMENTHANDLE attachment) const;
  OBJHANDLE GetAttachmentStatus(ATTACHMENTHANDLE attachment) const;

  // docking
  UINT DockCount() const;
  DOCKHANDLE GetDockHandle(UINT n) const;
  OBJHANDLE GetDockStatus(DOCKHANDLE dock) const;

  // frames
  void Global2Local(const VECTOR3& glob, VECTOR3& loc) const;  // global point to vessel frame
  void GlobalRot(const VECTOR3& rloc, VECTOR3& rglob) const;   // vessel axes to global axes
  void Local2Rel(const VECTOR3& loc, VECTOR3& rel) const;      // vessel point to rbody-relative
  void GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const;     // own position minus hRef's
  void GetRotationMatrix(MATRIX3& R) const;                    // vessel axes to global axes
  void SetRotationMatrix(const MATRIX3& R) const;
  void GetAngularVel(VECTOR3& avel) const;
  double GetAltitude() const;  // height of the centre above the surface
  double GetCOG_elev() const;  // height of the centre above the ground when landed

  // scenario: takes the host's standard lines into a VESSELSTATUS2
  void ParseScenarioLineEx(char* line, void* status) const;

 private:
  OBJHANDLE object;  // the host's record of this vessel
  int flightModel;   // 0 simple, 1 realistic; kept as given
};

// ------------------------------------------------------------------ VESSEL2

// VESSEL with the callbacks that a module overrides, in the host's table
// order. The base implementations are the host's default behaviour.
class VORKEL_HOST_API VESSEL2 : public VESSEL {
 public:
  VESSEL2(OBJHANDLE hVessel, int fmodel = 1);
  virtual ~VESSEL2();

  virtual void clbkSetClassCaps(HostConfig* cfg);
  virtual void clbkSaveState(FILEHANDLE scn);                  // writes the standard vessel lines
  virtual void clbkLoadStateEx(FILEHANDLE scn, void* status);  // lines to ParseScenarioLineEx
  virtual void clbkPostStep(double simt, double simdt, double mjd);
  virtual void clbkVisualCreated(VISHANDLE vis, int refcount);
  virtual void clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC);
  virtual int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate);
  virtual bool clbkLoadGenericCockpit();
  virtual bool clbkLoadPanel(int id);
  virtual bool clbkLoadVC(int id);
};

// ------------------------------------------------------------ oapi functions

extern "C" {
// vessels and objects
VORKEL_HOST_API DWORD oapiGetVesselCount();
VORKEL_HOST_API OBJHANDLE oapiGetVesselByIndex(int index);
VORKEL_HOST_API VESSEL* oapiGetVesselInterface(OBJHANDLE hVessel);  // null if no vessel
VORKEL_HOST_API OBJHANDLE oapiGetObjectByName(const char* name);    // null if the name is free
VORKEL_HOST_API void oapiGetObjectName(OBJHANDLE hObj, char* name, int n);
VORKEL_HOST_API OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel);  // returns the previous focus
VORKEL_HOST_API bool oapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget);
VORKEL_HOST_API void oapiGetGlobalPos(OBJHANDLE hObj, VECTOR3* pos);
VORKEL_HOST_API void oapiGetRotationMatrix(OBJHANDLE hObj, MATRIX3* mat);
VORKEL_HOST_API double oapiGetEmptyMass(OBJHANDLE hVessel);
VORKEL_HOST_API void oapiSetEmptyMass(OBJHANDLE hVessel, double mass);

// time
VORKEL_HOST_API double oapiGetSimTime();  // simulation seconds
VORKEL_HOST_API double oapiGetSimStep();  // length of the last step, s
VORKEL_HOST_API double oapiGetSysTime();  // seconds since the session began

// debug line: writable buffer of OAPI_DEBUG_STRING_SIZE bytes
VORKEL_HOST_API char* oapiDebugString();

// random number uniform in [0, 1], from the host's seeded generator
VORKEL_HOST_API double oapiRand();

// meshes and visuals
VORKEL_HOST_API MESHHANDLE oapiLoadMesh(const char* fname);         // null if not loadable
VORKEL_HOST_API VISHANDLE* oapiObjectVisualPtr(OBJHANDLE hObject);  // *result null: no visual

// cockpit
VORKEL_HOST_API void oapiSetDefNavDisplay(int mode);
VORKEL_HOST_API void oapiSetDefRCSDisplay(int mode);
VORKEL_HOST_API void oapiVCRegisterHUD(const VCHUDSPEC* hud);
VORKEL_HOST_API void oapiOpenMFD(int mode, int mfd);
}

// scenario files (C++ linkage: the line is returned by reference)
VORKEL_HOST_API bool oapiReadScenario_nextline(FILEHANDLE scn, char*& line);
VORKEL_HOST_API void oapiWriteScenario_string(FILEHANDLE scn, const char* item, const char* string);
VORKEL_HOST_API void oapiWriteScenario_int(FILEHANDLE scn, const char* item, int i);
VORKEL_HOST_API void oapiWriteScenario_float(FILEHANDLE scn, const char* item, double d);

// class files (C++ linkage: the value is returned by reference): the integer
// that the value of the class file's first "item = value" line begins with,
// the item's name compared without letter case and a ';' starting a comment.
// False, `value` untouched, when the file has no such item or its value
// begins with no integer of the int range. Valid in clbkSetClassCaps only.
VORKEL_HOST_API bool oapiReadItem_int(HostConfig* cfg, const char* item, int& value);

// vessel creation: null when the name is taken or the class cannot be built
VORKEL_HOST_API OBJHANDLE oapiCreateVessel(const char* name, const char* classname,
                                           const VESSELSTATUS& status);
VORKEL_HOST_API OBJHANDLE oapiCreateVesselEx(const char* name, const char* classname,
                                             const void* status);

// ------------------------------------------------------------ module entries

#if defined(_WIN32)
#define DLLCLBK extern "C" __declspec(dllexport)
#else
#define DLLCLBK extern "C" __attribute__((visibility("default")))
#endif

// The entries a vessel module exports, looked up by these names:
//   DLLCLBK void InitModule(HINSTANCE hModule);
//   DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel);
//   DLLCLBK void ovcExit(VESSEL* vessel);
typedef void (*InitModuleFn)(HINSTANCE hModule);
typedef VESSEL* (*OvcInitFn)(OBJHANDLE hvessel, int flightmodel);
typedef void (*OvcExitFn)(VESSEL* vessel);
