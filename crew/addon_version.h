// The installed crew add-on's version, read from its version file.
#pragma once

// Version as written in "meshes\UMmu\ver.dtf" (0 when its first line is no
// number); -1 when the file cannot be opened. A nonzero value is kept for the
// rest of the process; otherwise the next call reads the file again.
float ReadAddonVersion();
