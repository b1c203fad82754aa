/*
 * Drives the key decoder with table rows and checks the texts given for grapple and send-out
 * results, without building a vessel. A row of the modifier table goes through a helper that
 * builds a fresh 256-byte key state, so keys held in one row cannot leak into the next. The helper
 * marks a held key with exactly 0x80, so other byte values get a test that fills the state by
 * hand. The text tests also feed codes outside the known ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vessel/crew_display.h"
#include "vessel/key_commands.h"

namespace {

// The pressed key is not marked as held by itself. A row that needs this lists the key in `held`
// too, as the row pressing left Shift does.
struct KeyCase {
  DWORD key;
  bool down;
  std::vector<DWORD> held;  // scan codes held down
  KeyCommand expected;
};

// Each code in `held` is used as an index, so it must be below 256. For {LShift, LCtrl} two bytes
// become 0x80 and the other 254 stay 0.
KeyCommand Decode(const KeyCase& c) {
  char kstate[256] = {};
  for (DWORD k : c.held) kstate[k] = static_cast<char>(0x80);
  return DecodeKey(c.key, c.down, kstate);
}

// Left and right keys have separate codes, and so separate bytes in the state; a row has to name
// the side it holds.
const DWORD LShift = OAPI_KEY_LSHIFT, RShift = OAPI_KEY_RSHIFT;
const DWORD LCtrl = OAPI_KEY_LCONTROL, RCtrl = OAPI_KEY_RCONTROL;
const DWORD LAlt = OAPI_KEY_LALT, RAlt = OAPI_KEY_RALT;

}  // namespace

TEST(KeyDecoding, ModifierTable) {
  const KeyCase cases[] = {
      // plain presses
      {OAPI_KEY_4, true, {}, KeyCommand::ToggleAutospawn},
      {OAPI_KEY_6, true, {}, KeyCommand::MineOre},
      {OAPI_KEY_7, true, {}, KeyCommand::ProduceCargo},
      {OAPI_KEY_8, true, {}, KeyCommand::ReportCargo},
      {OAPI_KEY_E, true, {}, KeyCommand::SendCrewOut},
      {OAPI_KEY_C, true, {}, KeyCommand::GrappleCargo},
      // releases are never commands
      {OAPI_KEY_6, false, {}, KeyCommand::None},
      {OAPI_KEY_C, false, {LShift}, KeyCommand::None},
      {OAPI_KEY_E, false, {}, KeyCommand::None},
      // Shift: only C takes it, either Shift key
      {OAPI_KEY_C, true, {LShift}, KeyCommand::ReleaseCargo},
      {OAPI_KEY_C, true, {RShift}, KeyCommand::ReleaseCargo},
      {OAPI_KEY_C, true, {LShift, RShift}, KeyCommand::ReleaseCargo},
      {OAPI_KEY_4, true, {LShift}, KeyCommand::None},
      {OAPI_KEY_6, true, {RShift}, KeyCommand::None},
      {OAPI_KEY_7, true, {LShift}, KeyCommand::None},
      {OAPI_KEY_8, true, {RShift}, KeyCommand::None},
      {OAPI_KEY_E, true, {LShift}, KeyCommand::None},
      // Ctrl, with or without Shift, stops all six
      {OAPI_KEY_4, true, {LCtrl}, KeyCommand::None},
      {OAPI_KEY_6, true, {RCtrl}, KeyCommand::None},
      {OAPI_KEY_7, true, {LCtrl}, KeyCommand::None},
      {OAPI_KEY_8, true, {RCtrl}, KeyCommand::None},
      {OAPI_KEY_E, true, {RCtrl}, KeyCommand::None},
      {OAPI_KEY_C, true, {LCtrl}, KeyCommand::None},
      {OAPI_KEY_C, true, {RCtrl}, KeyCommand::None},
      {OAPI_KEY_C, true, {LShift, LCtrl}, KeyCommand::None},
      {OAPI_KEY_C, true, {RShift, RCtrl}, KeyCommand::None},
      // Alt is not looked at
      {OAPI_KEY_6, true, {LAlt}, KeyCommand::MineOre},
      {OAPI_KEY_C, true, {RAlt}, KeyCommand::GrappleCargo},
      {OAPI_KEY_C, true, {LShift, LAlt}, KeyCommand::ReleaseCargo},
      // other keys, the modifiers themselves included
      {0x1E, true, {}, KeyCommand::None},
      {OAPI_KEY_LSHIFT, true, {LShift}, KeyCommand::None},
      {0x06, true, {}, KeyCommand::None},  // the 5 key
  };
  for (const KeyCase& c : cases) {
    // A mismatch does not end the loop, so one run reports all wrong rows. The hex setting also
    // applies to the numbers printed after the key.
    EXPECT_EQ(Decode(c), c.expected)
        << "key 0x" << std::hex << c.key << " down " << c.down << " held " << c.held.size();
  }
}

TEST(KeyDecoding, OnlyBit0x80MarksAKeyDown) {
  char kstate[256] = {};
  // 0x7F has every bit but 0x80. A decoder that took any non-zero byte as held would see Shift
  // here, and Ctrl from the 0x01 below.
  kstate[OAPI_KEY_LSHIFT] = 0x7F;  // any other bits: not down
  kstate[OAPI_KEY_LCONTROL] = 0x01;
  EXPECT_EQ(DecodeKey(OAPI_KEY_C, true, kstate), KeyCommand::GrappleCargo);
  // 0x81 carries a low bit beside 0x80, so comparing the whole byte with 0x80 would miss it. The
  // left Shift and Ctrl bytes keep their earlier values; right Shift alone turns the grapple into
  // a release.
  kstate[OAPI_KEY_RSHIFT] = static_cast<char>(0x81);
  EXPECT_EQ(DecodeKey(OAPI_KEY_C, true, kstate), KeyCommand::ReleaseCargo);
}

// Codes on both sides of the known range, such as 2 and -6, share the fallback text. The strings
// are compared exactly, down to the blank at the end of the -4 text.
TEST(KeyTexts, GrappleResults) {
  const struct {
    int result;
    const char* text;
  } cases[] = {
      {1, "Cargo grappled"},
      {0, "No cargo in range"},
      {-1, "cargo exceed maximum mass"},
      {-2, "bad config, mesh not found or slot not declared"},
      {-3, "Can't grapple cargo, slot not empty"},
      {-4, "Can't grapple cargo,doors closed "},
      {-5, "Can't grapple cargo,Ship full"},
      {-6, "Misc error Unable to grapple cargo"},
      {2, "Misc error Unable to grapple cargo"},
      {-999, "Misc error Unable to grapple cargo"},
  };
  for (const auto& c : cases) EXPECT_STREQ(GrappleResultText(c.result), c.text) << c.result;
}

// Unlike the grapple codes, unknown codes here give no text at all, and -6 has a meaning of its
// own.
TEST(KeyTexts, SendOutRefusals) {
  const struct {
    int result;
    const char* text;  // null: no message
  } cases[] = {
      {0, "Error, no one on board, unable to EVA"},
      {-1, "Error, airlock is closed, unable to EVA"},
      {-2, "Error, docked ship's airlock is closed, unable to transfer"},
      {-3, "Error, docked ship is already full transfer failed"},
      {-4, "Error, no crew by this name in ship"},
      {-5, "Error, docked ship do not use UMmu 2.0, ask author to add it"},
      {-6, "Misc error with UMMU install it again"},
      {-7, nullptr},
      {-999, nullptr},
      {3, nullptr},
  };
  for (const auto& c : cases) {
    const char* text = SendOutErrorText(c.result);
    // No message means a null pointer, not an empty string, so a caller has to test the pointer
    // before showing the text.
    if (c.text == nullptr) {
      EXPECT_EQ(text, nullptr) << c.result;
    } else {
      EXPECT_STREQ(text, c.text) << c.result;
    }
  }
}
