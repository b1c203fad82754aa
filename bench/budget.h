// The benchmark's report: one line per figure, with its budget and whether
// the budget is met.
#pragma once

#include <cstdio>
#include <string>

namespace vorkel_bench {

class Report {
 public:
  // A time in ns, met when below `budget` ns (0: no budget, shown only).
  void Time(const std::string& what, double ns, double budget) {
    Print(what, Pretty(ns), budget > 0 ? "< " + Pretty(budget) : "", budget <= 0 || ns < budget);
  }
  // `value` against `floor`: met when the ratio is within `limit`.
  void Ratio(const std::string& what, double value, double floor, double limit) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2fx (%s vs %s)", value / floor, Pretty(value).c_str(),
                  Pretty(floor).c_str());
    char budget[32];
    std::snprintf(budget, sizeof budget, "<= %.2gx", limit);
    Print(what, text, budget, value <= floor * limit);
  }
  // Allocations per step, met when at most `budget`.
  void Count(const std::string& what, double n, double budget) {
    char text[32], b[32];
    std::snprintf(text, sizeof text, "%.2f", n);
    std::snprintf(b, sizeof b, "<= %.0f", budget);
    Print(what, text, b, n <= budget);
  }
  // Simulated seconds per wall-clock second, met when at least `budget`.
  void Rate(const std::string& what, double x, double budget) {
    char text[32], b[32];
    std::snprintf(text, sizeof text, "%.0fx", x);
    std::snprintf(b, sizeof b, ">= %.0fx", budget);
    Print(what, text, b, x >= budget);
  }
  // A figure already written out as text, with its budget's text and
  // whether it is met.
  void Line(const std::string& what, const std::string& value, const std::string& budget,
            bool met) {
    Print(what, value, budget, met);
  }
  // A figure without a budget.
  void Note(const std::string& what, const std::string& value) { Print(what, value, "", true); }
  int Summary() const {
    std::printf("\nbudgets met: %d of %d\n", met_, budgets_);
    return 0;
  }

 private:
  static std::string Pretty(double ns) {
    char text[32];
    if (ns < 1e3)
      std::snprintf(text, sizeof text, "%.0f ns", ns);
    else if (ns < 1e6)
      std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
    else if (ns < 1e9)
      std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    else
      std::snprintf(text, sizeof text, "%.2f s", ns / 1e9);
    return text;
  }
  void Print(const std::string& what, const std::string& value, const std::string& budget,
             bool met) {
    if (budget.empty()) {
      std::printf("  %-78s %s\n", what.c_str(), value.c_str());
      return;
    }
    ++budgets_;
    met_ += met ? 1 : 0;
    std::printf("  %-78s %-30s budget %-10s %s\n", what.c_str(), value.c_str(), budget.c_str(),
                met ? "met" : "NOT MET");
  }
  int budgets_ = 0;
  int met_ = 0;
};

}  // namespace vorkel_bench
