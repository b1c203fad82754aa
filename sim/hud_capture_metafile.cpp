// The HUD device context on Windows: an enhanced-metafile context of the
// system. TextOutA into it leaves one text record per call (the system keeps
// the text as UTF-16, converted by the context's code page) with its
// reference point, which is the (x, y) given to TextOutA: the context keeps
// the default alignment, top left, and the identity mapping.
#include "sim/hud_capture.h"

#if defined(_WIN32)

#include <string>

namespace sim {

namespace {

// The code page by which TextOutA turns the bytes of this context into
// UTF-16: that of the selected font's character set; the system's ANSI page
// when the set names none. Reading back by the same page gives every byte
// 0x01 to 0xFF back unchanged for a single-byte page such as 1252.
unsigned TextCodePage(HDC dc) {
  CHARSETINFO info;
  DWORD_PTR charset = static_cast<DWORD_PTR>(GetTextCharset(dc));
  if (TranslateCharsetInfo(reinterpret_cast<DWORD*>(charset), &info, TCI_SRCCHARSET))
    return info.ciACP;
  return CP_ACP;
}

std::string Narrow(const wchar_t* wide, int count, unsigned codePage) {
  if (count <= 0) return std::string();
  int n = WideCharToMultiByte(codePage, 0, wide, count, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, wide, count, &out[0], n, nullptr, nullptr);
  return out;
}

// Up to the first terminator, as the sink elsewhere records it.
std::string UpToTerminator(std::string text) {
  size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  return text;
}

struct Reading {
  std::vector<HudText>* texts;
  unsigned codePage;
};

int CALLBACK ReadRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
  Reading& reading = *reinterpret_cast<Reading*>(data);
  const BYTE* base = reinterpret_cast<const BYTE*>(record);
  if (record->iType == EMR_EXTTEXTOUTW) {
    const auto* r = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
    const auto* wide = reinterpret_cast<const wchar_t*>(base + r->emrtext.offString);
    std::string text = Narrow(wide, static_cast<int>(r->emrtext.nChars), reading.codePage);
    reading.texts->push_back(HudText{static_cast<int>(r->emrtext.ptlReference.x),
                                     static_cast<int>(r->emrtext.ptlReference.y),
                                     UpToTerminator(text)});
  } else if (record->iType == EMR_EXTTEXTOUTA) {
    const auto* r = reinterpret_cast<const EMREXTTEXTOUTA*>(record);
    std::string text(reinterpret_cast<const char*>(base + r->emrtext.offString), r->emrtext.nChars);
    reading.texts->push_back(HudText{static_cast<int>(r->emrtext.ptlReference.x),
                                     static_cast<int>(r->emrtext.ptlReference.y),
                                     UpToTerminator(text)});
  }
  return 1;  // go on with the next record
}

}  // namespace

HudCapture::HudCapture() {
  dc_ = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  if (dc_) codePage_ = TextCodePage(dc_);
}

HudCapture::~HudCapture() {
  if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
}

HDC HudCapture::dc() {
  return dc_;
}

std::vector<HudText> HudCapture::Finish() {
  std::vector<HudText> out;
  if (!dc_) return out;
  HENHMETAFILE metafile = CloseEnhMetaFile(dc_);
  dc_ = nullptr;
  if (!metafile) return out;
  Reading reading{&out, codePage_};
  EnumEnhMetaFile(nullptr, metafile, &ReadRecord, &reading, nullptr);
  DeleteEnhMetaFile(metafile);
  return out;
}

}  // namespace sim

#endif
