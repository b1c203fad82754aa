/*
 * Showing a message restarts the line's display time through Arm and writes the text cut to the
 * buffer; Clear empties both.
 */
#include "vessel/message_line.h"

#include <cstdarg>
#include <cstdio>

char* MessageLine::Arm() {
  secondsLeft = kShowSeconds;
  return text;
}

void MessageLine::Show(const char* message) {
  std::snprintf(Arm(), kTextSize, "%s", message);
}

void MessageLine::ShowFormatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(Arm(), kTextSize, format, args);
  va_end(args);
}

void MessageLine::Clear() {
  text[0] = '\0';
  secondsLeft = 0;
}
