// TextOutA outside Windows: the HUD's device context is the host's sink, which
// records each text drawn at its pixel position.
#include "host/platform.h"

#if !defined(_WIN32)

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) {
  if (!dc || !dc->textOut || length < 0 || (!text && length > 0)) return FALSE;
  dc->textOut(dc->sink, x, y, length > 0 ? text : "", length);
  return TRUE;
}

#endif
