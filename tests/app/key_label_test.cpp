/*
 * Checks how characters and typed key labels turn into keyboard scan codes. app::ScanCodeOfChar
 * maps one character, with 0 for no key; app::ParseKeyLabel reads a whole label, with modifier
 * prefixes or a hexadecimal code, into a KeyPress or gives an error.
 */
#include "app/key_label.h"

#include <gtest/gtest.h>

namespace {

struct LabelCase {
  const char* label;
  DWORD scanCode;
  std::vector<DWORD> modifiers;
};

TEST(KeyLabel, DigitsAndLettersGiveTheKeyboardScanCodes) {
  const char* digits = "1234567890";
  // The string follows the keyboard row, where 0 comes after 9: '1' gives 0x02 and '0', at index
  // 9, gives 0x0B.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(app::ScanCodeOfChar(digits[i]), DWORD(0x02 + i)) << digits[i];
  const struct {
    char letter;
    DWORD code;
  } letters[] = {{'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14}, {'Y', 0x15},
                 {'U', 0x16}, {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {'A', 0x1E}, {'S', 0x1F},
                 {'D', 0x20}, {'F', 0x21}, {'G', 0x22}, {'H', 0x23}, {'J', 0x24}, {'K', 0x25},
                 {'L', 0x26}, {'Z', 0x2C}, {'X', 0x2D}, {'C', 0x2E}, {'V', 0x2F}, {'B', 0x30},
                 {'N', 0x31}, {'M', 0x32}};
  for (const auto& l : letters) {
    EXPECT_EQ(app::ScanCodeOfChar(l.letter), l.code) << l.letter;
    // The lower-case letter must give the same code: 'Q' - 'A' + 'a' is 'q', again 0x10.
    EXPECT_EQ(app::ScanCodeOfChar(static_cast<char>(l.letter - 'A' + 'a')), l.code) << l.letter;
  }
  EXPECT_EQ(app::ScanCodeOfChar('+'), 0u);
  EXPECT_EQ(app::ScanCodeOfChar('\xC9'), 0u);  // a byte above 127 is no letter
}

TEST(KeyLabel, ParsesKeysWithModifierPrefixes) {
  // Modifiers are kept apart from the key, as scan codes in the order typed: "ctrl+shift+C" gives
  // 0x1D, 0x2A and the key 0x2E. Left and right differ, as shift is 0x2A and rshift 0x36.
  const LabelCase cases[] = {
      {"4", 0x05, {}},           {"7", 0x08, {}},
      {"c", 0x2E, {}},           {"E", 0x12, {}},
      {"0x2E", 0x2E, {}},        {"0X9d", 0x9D, {}},
      {"0xff", 0xFF, {}},        {"shift+C", 0x2E, {0x2A}},
      {"SHIFT+c", 0x2E, {0x2A}}, {"rshift+c", 0x2E, {0x36}},
      {"ctrl+6", 0x07, {0x1D}},  {"rctrl+0x2E", 0x2E, {0x9D}},
      {"alt+6", 0x07, {0x38}},   {"ctrl+shift+C", 0x2E, {0x1D, 0x2A}},
  };
  for (const LabelCase& c : cases) {
    app::KeyPress press;
    std::string error;
    ASSERT_TRUE(app::ParseKeyLabel(c.label, press, error)) << c.label << ": " << error;
    EXPECT_EQ(press.scanCode, c.scanCode) << c.label;
    EXPECT_EQ(press.modifiers, c.modifiers) << c.label;
  }
}

TEST(KeyLabel, RejectsWhatIsNoKey) {
  // "10" is two characters without the 0x prefix, so it is no key. Hexadecimal codes run from 0x01
  // to 0xFF: 0x00 would mean no key, and 0x100 does not fit a byte.
  for (const char* label : {"", "shift+", "cc", "10", "0x", "0x00", "0x100", "0xZZ", "0x2E5",
                            "meta+C", "shift-C", "+", "\xC9", "shift+\xC9"}) {
    app::KeyPress press;
    std::string error;
    EXPECT_FALSE(app::ParseKeyLabel(label, press, error)) << label;
    EXPECT_FALSE(error.empty()) << label;
  }
}

}  // namespace
