// A decimal-comma LC_NUMERIC for the life of a test, as a simulator that
// loads the module may set one: in it the C library's strtod reads "20.5"
// as 20 and printf writes "20,5". The locale is put back at the end.
//
// Machines without such a locale skip the test (GTEST_SKIP with the reason);
// on Debian one comes with the locales package: localedef -i de_DE -f UTF-8
// de_DE.UTF-8 (scripts/test.sh makes it).
#pragma once

#include <clocale>
#include <cstring>
#include <string>

namespace vorkel_test {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    previous_ = current ? current : "C";
    // Linux spellings first, then the Windows runtime's.
    static const char* const kNames[] = {"de_DE.UTF-8",         "de_DE.utf8", "de_DE",
                                         "fr_FR.UTF-8",         "fr_FR.utf8", "fr_FR",
                                         "German_Germany.1252", "de-DE",      "French_France.1252"};
    for (const char* name : kNames) {
      if (std::setlocale(LC_NUMERIC, name) &&
          std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
        name_ = name;
        return;
      }
    }
    std::setlocale(LC_NUMERIC, previous_.c_str());
  }
  ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  bool active() const { return !name_.empty(); }
  const std::string& name() const { return name_; }

 private:
  std::string previous_;
  std::string name_;  // the locale set; empty when none could be
};

}  // namespace vorkel_test

// Skips the test when no decimal-comma locale can be set.
#define VORKEL_REQUIRE_DECIMAL_COMMA(guard)                                           \
  if (!(guard).active())                                                              \
  GTEST_SKIP() << "no decimal-comma locale can be set on this machine (de_DE.UTF-8, " \
                  "fr_FR.UTF-8 or German_Germany.1252); generate one to run this test"
