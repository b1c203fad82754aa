/*
 * Appends JSON to one string as the calls come, with a stack of the open objects and arrays. A
 * value goes through BeforeValue, which places the comma and line break that it needs. Key and the
 * End calls read the top of the stack, so they need an open level.
 */
#include "app/json_writer.h"

#include <cmath>
#include <cstdio>

#include "app/text.h"

namespace app {

std::string JsonWriter::Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    switch (u) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (u < 0x20 || u >= 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", u);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

void JsonWriter::NewLine() {
  out_ += '\n';
  out_.append(2 * levels_.size(), ' ');
}

void JsonWriter::BeforeValue() {
  // Key has already counted this member and started its line, so the value follows the colon
  // directly.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  if (levels_.back().count++ > 0) out_ += ',';
  NewLine();
}

void JsonWriter::Key(const std::string& key) {
  if (levels_.back().count++ > 0) out_ += ',';
  NewLine();
  out_ += Quote(key);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  levels_.push_back({true, 0});
}

void JsonWriter::EndObject() {
  // Read before the level is popped. The line break comes after the pop, so that the closing brace
  // takes the parent's indentation; an empty object closes on its own line as {}.
  bool empty = levels_.back().count == 0;
  levels_.pop_back();
  if (!empty) NewLine();
  out_ += '}';
  // Closing the outermost level ends the text with a line break.
  if (levels_.empty()) out_ += '\n';
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  levels_.push_back({false, 0});
}

void JsonWriter::EndArray() {
  bool empty = levels_.back().count == 0;
  levels_.pop_back();
  if (!empty) NewLine();
  out_ += ']';
  if (levels_.empty()) out_ += '\n';
}

void JsonWriter::String(const std::string& text) {
  BeforeValue();
  out_ += Quote(text);
}

void JsonWriter::Number(double value) {
  BeforeValue();
  out_ += std::isfinite(value) ? FormatNumber(value) : "null";
}

void JsonWriter::Integer(long long value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonWriter::Vector(const VECTOR3& v) {
  // The vector counts as one value of its parent, so its inner commas are placed here without a
  // level of their own.
  BeforeValue();
  const double parts[3] = {v.x, v.y, v.z};
  out_ += '[';
  for (int i = 0; i < 3; ++i) {
    if (i > 0) out_ += ", ";
    out_ += std::isfinite(parts[i]) ? FormatNumber(parts[i]) : "null";
  }
  out_ += ']';
}

}  // namespace app
