// The HUD device context on Windows: a metafile context of the system, of the
// older kind (the 16-bit metafile format). TextOutA into it leaves one text
// record per call that holds the text as 8-bit characters of the context's
// code page, and the point given to TextOutA (the context keeps the default
// alignment, top left, and the identity mapping). Under a single-byte code
// page such as 1252 those are the bytes as drawn; under a double-byte one
// such as 932 the system reads the bytes as that page's characters, so a
// byte that starts no character of it does not come back as it was.
//
// Why this kind and not an enhanced metafile: making an enhanced-metafile
// context costs the system a query of the display devices, hundreds of
// microseconds (and hundreds of server round trips under Wine), where this
// context costs a few; and a world draws a HUD in every step.
#include "sim/hud_capture.h"

#if defined(_WIN32)

#include <cstring>
#include <string>

namespace sim {

namespace {

// Record functions of the format that carry text.
const WORD kTextOut = 0x0521;     // count, string (even length), y, x
const WORD kExtTextOut = 0x0A32;  // y, x, count, options, [rectangle], string, [widths]

const size_t kHeaderBytes = 18;     // the metafile header: 9 words
const size_t kRecordHeadBytes = 6;  // size in words (32 bits) and function (16 bits)

int16_t WordAt(const std::vector<BYTE>& bits, size_t at) {
  int16_t v;
  std::memcpy(&v, bits.data() + at, sizeof v);
  return v;
}

uint32_t SizeAt(const std::vector<BYTE>& bits, size_t at) {
  uint32_t v;
  std::memcpy(&v, bits.data() + at, sizeof v);
  return v;
}

// Up to the first terminator, as the sink elsewhere records it.
std::string TextUpToTerminator(const BYTE* text, size_t count) {
  const void* end = std::memchr(text, '\0', count);
  if (end) count = static_cast<size_t>(static_cast<const BYTE*>(end) - text);
  return std::string(reinterpret_cast<const char*>(text), count);
}

// The text of one record that lies at `at` and spans `bytes`, appended to
// `out` when the record is a text record whose fields fit inside it.
void ReadTextRecord(const std::vector<BYTE>& bits, size_t at, size_t bytes,
                    std::vector<HudText>& out) {
  WORD function = static_cast<WORD>(WordAt(bits, at + 4));
  size_t fields = at + kRecordHeadBytes;
  size_t end = at + bytes;
  if (function == kTextOut && fields + 2 <= end) {
    size_t count = static_cast<uint16_t>(WordAt(bits, fields));
    size_t text = fields + 2;
    size_t point = text + (count + 1) / 2 * 2;
    if (point + 4 > end) return;
    out.push_back(HudText{WordAt(bits, point + 2), WordAt(bits, point),
                          TextUpToTerminator(bits.data() + text, count)});
  } else if (function == kExtTextOut && fields + 8 <= end) {
    int y = WordAt(bits, fields);
    int x = WordAt(bits, fields + 2);
    size_t count = static_cast<uint16_t>(WordAt(bits, fields + 4));
    WORD options = static_cast<WORD>(WordAt(bits, fields + 6));
    size_t text = fields + 8 + ((options & (ETO_OPAQUE | ETO_CLIPPED)) ? 8 : 0);
    if (text + count > end) return;
    out.push_back(HudText{x, y, TextUpToTerminator(bits.data() + text, count)});
  }
}

std::vector<HudText> ReadTexts(const std::vector<BYTE>& bits) {
  std::vector<HudText> out;
  size_t at = kHeaderBytes;
  while (at + kRecordHeadBytes <= bits.size()) {
    size_t bytes = static_cast<size_t>(SizeAt(bits, at)) * 2;
    if (bytes < kRecordHeadBytes || bytes > bits.size() - at) break;  // the end record or damage
    ReadTextRecord(bits, at, bytes, out);
    at += bytes;
  }
  return out;
}

}  // namespace

HudCapture::HudCapture() {
  dc_ = CreateMetaFileA(nullptr);  // in memory
}

HudCapture::~HudCapture() {
  if (dc_) DeleteMetaFile(CloseMetaFile(dc_));
}

HDC HudCapture::dc() {
  return dc_;
}

std::vector<HudText> HudCapture::Finish() {
  if (!dc_) return {};
  HMETAFILE metafile = CloseMetaFile(dc_);
  dc_ = nullptr;
  if (!metafile) return {};
  std::vector<BYTE> bits(GetMetaFileBitsEx(metafile, 0, nullptr));
  if (!bits.empty()) GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
  DeleteMetaFile(metafile);
  return ReadTexts(bits);
}

}  // namespace sim

#endif
