// TextOutA hands the text and its length to the device context's sink. This
// is the host's own TextOutA; on Windows the system's is used, and
// tests/sim/hud_capture_test.cpp shows what the host records through it.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <string>
#include <vector>

#include "host/platform.h"

namespace {

struct Drawn {
  int x, y;
  std::string text;
};

void Record(void* sink, int x, int y, const char* text, int length) {
  static_cast<std::vector<Drawn>*>(sink)->push_back({x, y, std::string(text, length)});
}

TEST(TextOut, ForwardsPositionAndExactlyLengthCharacters) {
  std::vector<Drawn> drawn;
  HostDeviceContext dc{Record, &drawn};
  EXPECT_TRUE(TextOutA(&dc, 5, 240, "Rock cargo produced.", 4));
  EXPECT_TRUE(TextOutA(&dc, 5, 0, "", 0));
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].x, 5);
  EXPECT_EQ(drawn[0].y, 240);
  EXPECT_EQ(drawn[0].text, "Rock");
  EXPECT_EQ(drawn[1].text, "");
}

TEST(TextOut, RefusesMissingContextOrText) {
  std::vector<Drawn> drawn;
  HostDeviceContext dc{Record, &drawn};
  HostDeviceContext noSink{nullptr, nullptr};
  EXPECT_FALSE(TextOutA(nullptr, 0, 0, "x", 1));
  EXPECT_FALSE(TextOutA(&noSink, 0, 0, "x", 1));
  EXPECT_FALSE(TextOutA(&dc, 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOutA(&dc, 0, 0, "x", -1));
  EXPECT_TRUE(drawn.empty());
}

}  // namespace

#endif
