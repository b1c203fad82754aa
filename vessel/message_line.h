// One HUD text line of the vessel: the latest message and how long it stays up.
#pragma once

#if defined(__GNUC__)
#define VORKEL_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VORKEL_PRINTF_FORMAT(fmt, args)
#endif

struct MessageLine {
  static constexpr int kTextSize = 256;       // text bytes, terminator included
  static constexpr double kShowSeconds = 15;  // display time of a new message, s

  char text[kTextSize] = {};  // latest message, always terminated
  double secondsLeft = 0;     // simulated seconds of display left; drawn only while above 0

  // Re-arms the line for kShowSeconds and hands out `text` for the new message.
  // Writers go through Show or ShowFormatted, which bound the write to kTextSize.
  char* Arm();

  // Arms the line with a plain text, copied as it is (a '%' stays a '%').
  void Show(const char* message);

  // Arms the line with a printf-formatted message, cut to kTextSize - 1 characters.
  void ShowFormatted(const char* format, ...) VORKEL_PRINTF_FORMAT(2, 3);

  // Empties the line and takes it off the HUD.
  void Clear();
};
