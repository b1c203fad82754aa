/*
 * Checks that a message line is shown for 15 seconds, holds at most 255 characters plus the
 * terminator, and is emptied by clearing.
 */
#include "vessel/message_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(MessageLine, ArmGivesTheBufferForFifteenSeconds) {
  MessageLine line;
  line.secondsLeft = 3;
  EXPECT_EQ(line.Arm(), line.text);
  EXPECT_EQ(line.secondsLeft, 15);
}

TEST(MessageLine, PlainTextIsCopiedAsItIs) {
  MessageLine line;
  // Used as a format, this text would make %s read an argument that was not passed.
  line.Show("50% done %s");
  EXPECT_STREQ(line.text, "50% done %s");
  EXPECT_EQ(line.secondsLeft, 15);
}

TEST(MessageLine, FormattedTextIsCutToTheLineAndTerminated) {
  MessageLine line;
  // With no zero byte left in the buffer, the length of 255 proves that the call wrote the
  // terminator itself.
  std::memset(line.text, 'x', sizeof line.text);
  line.ShowFormatted("Rock tanks at %.0f%%", 1e300);  // 301 digits
  EXPECT_EQ(std::strlen(line.text), 255u);
  EXPECT_EQ(std::string(line.text, 14), "Rock tanks at ");
  EXPECT_EQ(line.text[14], '1');
}

TEST(MessageLine, LongPlainTextIsCut) {
  MessageLine line;
  std::string longText(400, 'a');
  line.Show(longText.c_str());
  EXPECT_EQ(std::string(line.text), std::string(255, 'a'));
}

TEST(MessageLine, ClearTakesTheLineOff) {
  MessageLine line;
  line.Show("x");
  line.Clear();
  EXPECT_STREQ(line.text, "");
  EXPECT_EQ(line.secondsLeft, 0);
}
