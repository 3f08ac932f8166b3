// The two manuals the build lays out: real PDFs in the bundle's Manual folder, with their text (every command
// key of the shipped menus among it), the Japanese one in IPA Gothic, and a page of each as a picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Toolbox/Resources.h"
#include "tests/support/TestSupport.h"
#include "tools/desktop_harness/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

const fs::path kManuals = fs::path(KZ_BUNDLE_ROOT_DIR) / "Manual";

std::string RunTool(std::vector<std::string> argv) {
  KZTool::SChildOptions options;
  options.argv = std::move(argv);
  const KZTool::SRunResult result = KZTool::RunToEnd(options, 60s);
  EXPECT_EQ(result.status, 0) << options.argv.front() << ": " << result.output;
  return result.output;
}

// The text of a PDF on one line, so that a phrase broken over lines is still found, with the ligatures the
// layout makes ("ﬁ") spelt out as a reader searching it types them.
std::string TextOf(const fs::path& pdf) {
  std::string text = RunTool({"pdftotext", "-enc", "UTF-8", pdf.string(), "-"});
  for (const auto& [ligature, letters] : {std::pair<std::string, std::string>{"\uFB01", "fi"}, {"\uFB02", "fl"}}) {
    for (std::size_t at = text.find(ligature); at != std::string::npos; at = text.find(ligature, at)) {
      text.replace(at, ligature.size(), letters);
    }
  }
  // A line break between two Japanese characters joins them; any other is a blank.
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\f') {
      joined.push_back(text[i]);
    } else if (!(i > 0 && i + 1 < text.size() && (text[i - 1] & 0x80) != 0 && (text[i + 1] & 0x80) != 0)) {
      joined.push_back(' ');
    }
  }
  return joined;
}

// The fonts pdffonts lists that are not embedded (the column "emb" of each row).
std::vector<std::string> NotEmbedded(const std::string& listing) {
  std::vector<std::string> missing;
  std::istringstream lines(listing);
  std::string line;
  for (int row = 0; std::getline(lines, line); ++row) {
    std::istringstream words(line);
    std::vector<std::string> columns;
    for (std::string word; words >> word;) columns.push_back(word);
    // name type... encoding emb sub uni object generation
    if (row >= 2 && columns.size() >= 6 && columns[columns.size() - 5] != "yes") missing.push_back(columns.front());
  }
  return missing;
}

std::vector<unsigned char> Resource(ResType type, ResIDT id) {
  const Handle h = GetResource(type, id);
  if (!h) return {};
  std::vector<unsigned char> bytes(*h, *h + GetHandleSize(h));
  ReleaseResource(h);
  return bytes;
}

// "Ctrl+K" or "Ctrl+Shift+K" of every item of a shipped menu that has a key.
std::set<std::string> KeysOfMenu(ResIDT id) {
  const auto menu = Resource(FourCC("MENU"), id);
  const auto extension = Resource(FourCC("xmnu"), id);
  std::vector<bool> shifted;
  if (extension.size() >= 4) {
    std::size_t at = 4;
    for (std::size_t item = 0; item < std::size_t((extension[2] << 8) | extension[3]); ++item) {
      const bool data = ((extension.at(at) << 8) | extension.at(at + 1)) == 1;
      shifted.push_back(data && (extension.at(at + 6) & 0x01) != 0);
      at += data ? 30 : 2;
    }
  }
  std::set<std::string> keys;
  std::size_t at = 14;
  at += 1 + menu.at(at);
  for (std::size_t item = 0; menu.at(at) != 0; ++item) {
    at += 1 + menu.at(at);
    const char key = char(menu.at(at + 1));
    if (key != 0) keys.insert(std::string(item < shifted.size() && shifted[item] ? "Ctrl+Shift+" : "Ctrl+") + key);
    at += 4;
  }
  return keys;
}

struct SManual {
  const char* file;
  const char* localization;
  std::vector<std::string> phrases;
};

class Manuals : public testing::TestWithParam<SManual> {};

}  // namespace

TEST_P(Manuals, ArePdfsThatHoldTheirText) {
  const SManual& manual = GetParam();
  const fs::path pdf = kManuals / manual.file;
  ASSERT_TRUE(fs::is_regular_file(pdf)) << pdf;
  std::ifstream in(pdf, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  EXPECT_NE(RunTool({"pdfinfo", pdf.string()}).find("Pages:"), std::string::npos);

  const std::string text = TextOf(pdf);
  for (const std::string& phrase : manual.phrases) EXPECT_NE(text.find(phrase), std::string::npos) << phrase;
  // Every command key of the menus is explained, in the manual of each language.
  SetBundleLocalization(manual.localization);
  std::set<std::string> keys{"Ctrl+Q"};  // the application menu's
  for (const ResIDT menu : {129, 130, 131}) keys.merge(KeysOfMenu(menu));
  SetBundleLocalization("");
  EXPECT_EQ(keys.size(), 18u);
  for (const std::string& key : keys) EXPECT_NE(text.find(key), std::string::npos) << key;

  // The fonts are in the file, so that it reads the same everywhere.
  const std::string fonts = RunTool({"pdffonts", pdf.string()});
  EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
  if (std::string(manual.localization) == "Japanese") {
    EXPECT_NE(fonts.find("IPAGothic"), std::string::npos) << fonts;
  }
  EXPECT_TRUE(NotEmbedded(fonts).empty()) << fonts;

  // Its first page as a picture, to look at.
  const fs::path folder = fs::current_path() / "screenshots";
  fs::create_directories(folder);
  const fs::path prefix = folder / fs::path(manual.file).stem();
  RunTool({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf.string(), prefix.string()});
  EXPECT_TRUE(fs::is_regular_file(prefix.string() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, Manuals,
    testing::Values(SManual{"KZ-500LibrarianManualE.pdf",
                            "English",
                            {"KZ-500 Librarian User Manual", "Connecting the unit", "The MIDI Devices dialog",
                             "Device ID", "KZ_MIDI_DRIVER=emulated", "Library file", "Standard MIDI File",
                             "KZ-3 bulk dump", "KZ-MAX and KZ-4 library file", "KZ-500 Librarian Prefs",
                             "Warning Settings"}},
                    SManual{"KZ-500LibrarianManualJ.pdf",
                            "Japanese",
                            {"KZ-500 Librarian 取扱説明書", "KZ-500 の接続", "MIDI デバイスダイアログ", "デバイス ID",
                             "KZ_MIDI_DRIVER=emulated", "ライブラリファイル", "スタンダード MIDI ファイル",
                             "バルクダンプ", "KZ-500 Librarian Prefs", "別名で保存", "進行状況のダイアログ"}}),
    [](const testing::TestParamInfo<SManual>& info) { return std::string(info.param.localization); });
