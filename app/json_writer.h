// A small JSON writer: objects, arrays, strings, numbers, booleans and null,
// two blanks of indentation a level. The caller gives a well-formed order of
// calls; the writer places commas, colons and line breaks.
#pragma once

#include <string>
#include <vector>

#include "host/api.h"

namespace app {

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(const std::string& key);  // inside an object, before each value

  void String(const std::string& text);
  void Number(double value);  // shortest text that reads back; non-finite as null
  void Integer(long long value);
  void Bool(bool value);
  void Null();
  void Vector(const VECTOR3& v);  // [x, y, z] on one line

  const std::string& text() const { return out_; }

  // The JSON string literal of `text`, quotes included. Control characters
  // and bytes of 128 and above are written as \u00XX escapes, so the output is
  // plain ASCII whatever 8-bit text the module drew.
  static std::string Quote(const std::string& text);

 private:
  void BeforeValue();
  void NewLine();

  struct Level {
    bool isObject;
    int count;  // values written so far
  };
  std::vector<Level> levels_;
  bool afterKey_ = false;
  std::string out_;
};

}  // namespace app
