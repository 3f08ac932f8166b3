// Writes the PNG images of an icon family file as <folder>/<size>.png, for the desktop's icon theme:
//   icns_images <App.icns> <folder>
// Elements that are not PNG images are skipped; a file without any PNG image is an error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
  return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) | (std::uint32_t(bytes[at + 2]) << 8) |
         bytes[at + 3];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icns_images <file.icns> <folder>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> family((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (family.size() < 8 || BigEndian(family, 0) != 0x69636E73 /* icns */) {
    std::fprintf(stderr, "icns_images: %s is not an icon family\n", argv[1]);
    return 1;
  }
  std::filesystem::create_directories(argv[2]);
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const std::size_t total = std::min<std::size_t>(family.size(), BigEndian(family, 4));
  int written = 0;
  for (std::size_t at = 8; at + 8 <= total;) {
    const std::size_t length = BigEndian(family, at + 4);
    if (length < 8 || at + length > total) break;
    const std::size_t data = at + 8;
    // A PNG image: its signature, then the header chunk whose first field is the width.
    if (length >= 8 + 24 && std::equal(std::begin(kPng), std::end(kPng), family.begin() + long(data))) {
      const std::uint32_t width = BigEndian(family, data + 16);
      const std::string name = std::string(argv[2]) + "/" + std::to_string(width) + ".png";
      std::ofstream out(name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(family.data() + data), std::streamsize(length - 8));
      if (!out) {
        std::fprintf(stderr, "icns_images: cannot write %s\n", name.c_str());
        return 1;
      }
      ++written;
    }
    at += length;
  }
  if (written == 0) {
    std::fprintf(stderr, "icns_images: %s holds no PNG image\n", argv[1]);
    return 1;
  }
  return 0;
}
