// The host's HUD device context records what TextOutA draws into it: the
// text up to its first terminator within the length given, at the given
// point, in draw order. On Windows the context is the system's own and the
// call is the system's TextOutA, so this shows that no byte of a message is
// lost or changed on the way through the system (the Windows build runs
// these tests under the code pages 1252, 1251 and 932).
#include "sim/hud_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(HudCapture, RecordsEachTextAtItsPointInDrawOrder) {
  sim::HudCapture capture;
  ASSERT_NE(capture.dc(), nullptr);
  EXPECT_TRUE(TextOutA(capture.dc(), 5, 255, "Rock cargo produced.", 20));
  EXPECT_TRUE(TextOutA(capture.dc(), 5, 180, "Controls: SHF+C = grapple", 8));  // "Controls"
  EXPECT_TRUE(TextOutA(capture.dc(), 0, 0, "ab\0cd", 5));  // cut at the terminator
  std::vector<sim::HudText> texts = capture.Finish();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].x, 5);
  EXPECT_EQ(texts[0].y, 255);
  EXPECT_EQ(texts[0].text, "Rock cargo produced.");
  EXPECT_EQ(texts[1].y, 180);
  EXPECT_EQ(texts[1].text, "Controls");
  EXPECT_EQ(texts[2].x, 0);
  EXPECT_EQ(texts[2].text, "ab");
  EXPECT_TRUE(capture.Finish().empty());
}

#if defined(_WIN32)
bool DoubleByteCodePage() {
  CPINFO info;
  return GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1;
}
#else
bool DoubleByteCodePage() {
  return false;
}
#endif

// A message field holds any 8-bit text: every byte from 0x01 to 0xFF, drawn
// in one call, comes back as it was, under any single-byte code page.
TEST(HudCapture, KeepsEveryByteOfAnEightBitText) {
  if (DoubleByteCodePage())
    GTEST_SKIP() << "a double-byte code page reads bytes as its characters (next test)";
  std::string all;
  for (int b = 1; b <= 0xFF; ++b) all += static_cast<char>(b);
  sim::HudCapture capture;
  ASSERT_NE(capture.dc(), nullptr);
  EXPECT_TRUE(TextOutA(capture.dc(), 5, 17 * 15, all.data(), static_cast<int>(all.size())));
  std::vector<sim::HudText> texts = capture.Finish();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].y, 17 * 15);
  ASSERT_EQ(texts[0].text.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char>(texts[0].text[i]), static_cast<unsigned char>(all[i]))
        << "byte " << i + 1;
}

// Under code page 932 a text of that page (a crew name in kana and kanji
// beside the module's own ASCII) comes back byte for byte.
TEST(HudCapture, KeepsTheCharactersOfADoubleByteCodePage) {
#if defined(_WIN32)
  if (GetACP() != 932) GTEST_SKIP() << "not under code page 932";
  // "Crew: " + hiragana A, I + " " + the kanji for "sun", "book" + " aboard"
  const std::string text = "Crew: \x82\xa0\x82\xa2 \x93\xfa\x96\x7b aboard";
  sim::HudCapture capture;
  ASSERT_NE(capture.dc(), nullptr);
  EXPECT_TRUE(TextOutA(capture.dc(), 5, 60, text.data(), static_cast<int>(text.size())));
  std::vector<sim::HudText> texts = capture.Finish();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, text);
#else
  GTEST_SKIP() << "code pages are a Windows matter";
#endif
}

// A run asked to be under a code page (VORKEL_EXPECT_CODE_PAGE) is under it,
// so that a second run under another page tests something: a locale missing
// on the machine would leave the system on its default page.
TEST(HudCapture, RunsUnderTheCodePageItWasAskedFor) {
  const char* asked = std::getenv("VORKEL_EXPECT_CODE_PAGE");
  if (!asked || !*asked) GTEST_SKIP() << "no code page asked for";
#if defined(_WIN32)
  EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(asked)))
      << "the locale that should give code page " << asked << " is missing or maps elsewhere";
#else
  GTEST_SKIP() << "code pages are a Windows matter";
#endif
}

}  // namespace
