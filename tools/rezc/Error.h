// A mistake in a resource source, with the place where it was found.
#pragma once

#include <stdexcept>
#include <string>

namespace Rezc {

class CError : public std::runtime_error {
 public:
  CError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}
};

}  // namespace Rezc
