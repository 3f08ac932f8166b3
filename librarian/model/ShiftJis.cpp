/*
 * Converts text through iconv with a converter that is opened for one call and closed when that
 * call ends. The two functions differ only in the encodings they name. A converter that cannot be
 * opened gives the same empty optional as text that cannot be converted, while an empty text gives
 * an empty string.
 */
#include "librarian/model/ShiftJis.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace {

class CConverter {
 public:
  CConverter(const char* to, const char* from) : mHandle(iconv_open(to, from)) {}
  ~CConverter() {
    if (IsOpen()) iconv_close(mHandle);
  }
  CConverter(const CConverter&) = delete;
  CConverter& operator=(const CConverter&) = delete;

  bool IsOpen() const { return mHandle != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> Convert(const std::string& text) const {
    if (!IsOpen()) return std::nullopt;
    std::string result;
    std::vector<char> input(text.begin(), text.end());
    char* in = input.data();
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      const size_t done = iconv(mHandle, &in, &inLeft, &out, &outLeft);
      result.append(buffer, static_cast<size_t>(out - buffer));
      // E2BIG only says that the 256-byte buffer is full: its bytes are already appended and the
      // next pass goes on from in. Another error drops the partial result.
      if (done == static_cast<size_t>(-1) && errno != E2BIG) return std::nullopt;
    }
    return result;
  }

 private:
  iconv_t mHandle;
};

}  // namespace

std::optional<std::string> Utf8ToShiftJis(const std::string& utf8) {
  return CConverter("CP932", "UTF-8").Convert(utf8);
}

std::optional<std::string> ShiftJisToUtf8(const std::string& shiftJis) {
  return CConverter("UTF-8", "CP932").Convert(shiftJis);
}
