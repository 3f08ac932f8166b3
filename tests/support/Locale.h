// A locale for the lifetime of a test's object: the system script and region follow LC_ALL.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace KZTest {

// Sets LC_ALL for the lifetime, and puts the former value (or its absence) back.
class StLocale {
 public:
  explicit StLocale(const char* locale) {
    if (const char* former = std::getenv("LC_ALL")) {
      mFormer = former;
    }
    ::setenv("LC_ALL", locale, 1);
  }
  ~StLocale() {
    if (mFormer) {
      ::setenv("LC_ALL", mFormer->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }
  StLocale(const StLocale&) = delete;
  StLocale& operator=(const StLocale&) = delete;

 private:
  std::optional<std::string> mFormer;
};

}  // namespace KZTest
