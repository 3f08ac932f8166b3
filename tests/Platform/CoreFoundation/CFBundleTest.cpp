// The main bundle: where it is, its Info.plist values and its resources by localisation.
#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/Toolbox/Resources.h"
#include "tests/Platform/CoreFoundation/CFTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using CFTest::CHolder;
using CFTest::NewString;
using CFTest::PathOf;
using CFTest::Utf8;

// Folds the outcomes of a lookup into one text, so that a test can compare them in a single
// expectation: "(missing)" for a null result, "(no string)" for a value of another type, otherwise
// the value itself. An empty string value gives "", which keeps it apart from an absent key.
std::string InfoString(CFBundleRef bundle, const char* key) {
  const CHolder<CFStringRef> name(NewString(key));
  // A Get function keeps ownership of its result, so the value is not released here, unlike the
  // key made above.
  const CFTypeRef value = CFBundleGetValueForInfoDictionaryKey(bundle, name.Get());
  if (!value) return "(missing)";
  // The cast below is unchecked, so the type has to be settled first; a boolean or a number must
  // not reach Utf8.
  if (CFGetTypeID(value) != CFStringGetTypeID()) return "(no string)";
  return Utf8(static_cast<CFStringRef>(value));
}

TEST(MainBundle, IsTheBuildTreesBundle) {
  const CFBundleRef bundle = CFBundleGetMainBundle();
  ASSERT_NE(bundle, nullptr);
  // Asking again has to give the same object, not merely an equal one.
  EXPECT_EQ(CFBundleGetMainBundle(), bundle);
  const CHolder<CFURLRef> url(CFBundleCopyBundleURL(bundle));
  EXPECT_EQ(PathOf(url.Get()), KZ_APP_BUNDLE_DIR);
  EXPECT_TRUE(CFURLHasDirectoryPath(url.Get()));
  const CHolder<CFURLRef> resources(CFBundleCopyResourcesDirectoryURL(bundle));
  EXPECT_EQ(PathOf(resources.Get()), std::string(KZ_APP_BUNDLE_DIR) + "/Resources");
}

// The expected version comes from the build's own definition, so a new version number needs no
// change here.
TEST(MainBundle, InfoPlistValuesOfTheAboutBox) {
  const CFBundleRef bundle = CFBundleGetMainBundle();
  EXPECT_EQ(InfoString(bundle, "CFBundleVersion"), KZ_PROJECT_VERSION);
  EXPECT_EQ(InfoString(bundle, "CFBundleGetInfoString"),
            std::string("KZ-500 Librarian ") + KZ_PROJECT_VERSION + ", Copyright (C) VARN Corporation");
  EXPECT_EQ(InfoString(bundle, "CFBundleName"), "KZ-500 Librarian");
  EXPECT_EQ(InfoString(bundle, "NoSuchKey"), "(missing)");
  EXPECT_EQ(Utf8(CFBundleGetIdentifier(bundle)), "com.varn.kz500librarian");
}

TEST(MainBundle, FindsTheIconAmongItsResources) {
  const CHolder<CFURLRef> icon(CFBundleCopyResourceURL(CFBundleGetMainBundle(), CFSTR("App"), CFSTR("icns"), nullptr));
  EXPECT_EQ(PathOf(icon.Get()), std::string(KZ_APP_BUNDLE_DIR) + "/Resources/App.icns");
  // A null type means that the name already carries its extension, and both spellings have to end
  // at the same file.
  const CHolder<CFURLRef> whole(CFBundleCopyResourceURL(CFBundleGetMainBundle(), CFSTR("App.icns"), nullptr, nullptr));
  EXPECT_EQ(PathOf(whole.Get()), PathOf(icon.Get()));
  EXPECT_EQ(CFBundleCopyResourceURL(CFBundleGetMainBundle(), CFSTR("About"), CFSTR("icns"), nullptr), nullptr);
}

// A bundle of its own: Info.plist values of every kind, and resources in more than one place.
class OwnBundle : public testing::Test {
 protected:
  // Writes the files first and makes the folder the main bundle last. English.lproj stays empty on
  // purpose: a lookup in that localisation has to fall back to the shared file.
  void SetUp() override {
    mBundle = mFolder / "Own.app";
    fs::create_directories(mBundle / "Resources" / "Japanese.lproj");
    fs::create_directories(mBundle / "Resources" / "English.lproj");
    fs::create_directories(mBundle / "Resources" / "Icons");
    // Besides plain values this holds traps for the reader: a key inside a comment, character
    // entities, an empty element, and a nested dictionary repeating CFBundleVersion. "After"
    // follows the containers, so it is found only if reading resumes correctly behind them.
    KZTest::WriteText(mBundle / "Info.plist",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<plist version=\"1.0\">\n<dict>\n"
                      "  <!-- a comment <key>Hidden</key> -->\n"
                      "  <key>CFBundleVersion</key><string>2.5 &amp; &lt;b&gt; &#x9032;</string>\n"
                      "  <key>Empty</key><string/>\n"
                      "  <key>Flag</key><true/>\n"
                      "  <key>Count</key><integer>-12</integer>\n"
                      "  <key>List</key><array><string>a</string><dict><key>x</key><false/></dict></array>\n"
                      "  <key>Nested</key><dict><key>CFBundleVersion</key><string>no</string></dict>\n"
                      "  <key>After</key><string>still read</string>\n"
                      "</dict>\n</plist>\n");
    // The tests compare only paths; the differing contents of these files are not read.
    KZTest::WriteText(mBundle / "Resources" / "About.icns", "shared");
    KZTest::WriteText(mBundle / "Resources" / "Japanese.lproj" / "About.icns", "japanese");
    KZTest::WriteText(mBundle / "Resources" / "Icons" / "Small.icns", "small");
    SetMainBundlePath(mBundle.string());
  }
  // Both settings are process-wide and would carry over into later tests. The fixture's members
  // are destroyed after this, so the path is switched away while mFolder still exists.
  void TearDown() override {
    SetMainBundlePath("");
    SetBundleLocalization("");
  }

  // Looks the resource up in the current main bundle and gives its path relative to mBundle, or
  // "(none)" if there is no URL. A null type or folder is passed on as null, not as an empty
  // string.
  std::string ResourcePath(const char* name, const char* type, const char* folder = nullptr) {
    const CHolder<CFStringRef> n(NewString(name));
    const CHolder<CFStringRef> t(type ? NewString(type) : nullptr);
    const CHolder<CFStringRef> f(folder ? NewString(folder) : nullptr);
    const CHolder<CFURLRef> url(CFBundleCopyResourceURL(CFBundleGetMainBundle(), n.Get(), t.Get(), f.Get()));
    if (!url) return "(none)";
    // Works on the text of the paths alone, so mBundle must be spelled as the bundle reports it.
    return fs::path(PathOf(url.Get())).lexically_relative(mBundle).string();
  }

  KZTest::TempDir mFolder;
  fs::path mBundle;
};

TEST_F(OwnBundle, ValuesOfEveryKind) {
  const CFBundleRef bundle = CFBundleGetMainBundle();
  ASSERT_NE(bundle, nullptr);
  // Entities and the numeric reference are decoded: &amp;#x9032; becomes 進. The value is also not
  // replaced by the "no" of the nested dictionary's equal key.
  EXPECT_EQ(InfoString(bundle, "CFBundleVersion"), "2.5 & <b> 進");
  EXPECT_EQ(InfoString(bundle, "Empty"), "");
  EXPECT_EQ(InfoString(bundle, "After"), "still read");
  EXPECT_EQ(InfoString(bundle, "Flag"), "(no string)");
  // Compares pointers: the value has to be the shared constant itself.
  EXPECT_EQ(CFBundleGetValueForInfoDictionaryKey(bundle, CFSTR("Flag")), kCFBooleanTrue);
  SInt32 count = 0;
  const auto* number = static_cast<CFNumberRef>(CFBundleGetValueForInfoDictionaryKey(bundle, CFSTR("Count")));
  // Stops the test before a value of another type is read as a number.
  ASSERT_EQ(CFGetTypeID(number), CFNumberGetTypeID());
  EXPECT_TRUE(CFNumberGetValue(number, kCFNumberSInt32Type, &count));
  EXPECT_EQ(count, -12);
  // Arrays and dictionaries are not handed out; what lies inside them is no top-level key.
  EXPECT_EQ(InfoString(bundle, "List"), "(missing)");
  EXPECT_EQ(InfoString(bundle, "Nested"), "(missing)");
  EXPECT_EQ(InfoString(bundle, "Hidden"), "(missing)");
  EXPECT_EQ(InfoString(bundle, "x"), "(missing)");
  // This Info.plist has no identifier key, so the result is null and not an empty string.
  EXPECT_EQ(CFBundleGetIdentifier(bundle), nullptr);
}

TEST_F(OwnBundle, ResourcesOfTheLocalisationFirst) {
  SetBundleLocalization("Japanese");
  EXPECT_EQ(ResourcePath("About", "icns"), "Resources/Japanese.lproj/About.icns");
  const CHolder<CFStringRef> localization(CFBundleCopyLocalization(CFBundleGetMainBundle()));
  EXPECT_EQ(Utf8(localization.Get()), "Japanese");
  // The bundle stays the same; only the localisation changes, and the next lookup has to follow
  // it.
  SetBundleLocalization("English");
  EXPECT_EQ(ResourcePath("About", "icns"), "Resources/About.icns");
  EXPECT_EQ(ResourcePath("About.icns", nullptr), "Resources/About.icns");
  EXPECT_EQ(ResourcePath("Small", "icns", "Icons"), "Resources/Icons/Small.icns");
  // The type is matched with regard to case.
  EXPECT_EQ(ResourcePath("About", "ICNS"), "(none)");
  EXPECT_EQ(ResourcePath("", nullptr), "(none)");
  // Nothing outside the bundle's resources.
  EXPECT_EQ(ResourcePath("../Info", "plist"), "(none)");
  // Info.plist does exist one level above Resources, so "(none)" here means that the way out is
  // refused, not that the file is absent.
  EXPECT_EQ(ResourcePath("Info", "plist", ".."), "(none)");
}

// Switches the main bundle while a reference to the former one is still held, then creates a
// bundle for the same folder by its URL.
TEST_F(OwnBundle, EachBundleFolderHasItsObject) {
  const CFBundleRef own = CFBundleGetMainBundle();
  SetMainBundlePath("");
  const CFBundleRef main = CFBundleGetMainBundle();
  EXPECT_NE(own, main);
  EXPECT_EQ(InfoString(main, "CFBundleVersion"), KZ_PROJECT_VERSION);
  // The former object still answers.
  EXPECT_EQ(InfoString(own, "After"), "still read");

  const CHolder<CFURLRef> url(
      CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(mBundle.c_str()),
                                              static_cast<CFIndex>(mBundle.string().size()), true));
  const CHolder<CFBundleRef> created(CFBundleCreate(kCFAllocatorDefault, url.Get()));
  // "" rather than "(missing)" proves that the created bundle has read the Info.plist.
  EXPECT_EQ(InfoString(created.Get(), "Empty"), "");
  const CHolder<CFURLRef> nowhere(CFURLCreateFromFileSystemRepresentation(
      kCFAllocatorDefault, reinterpret_cast<const UInt8*>("/no/such/folder"), 15, true));
  // CFBundleCreate refuses a folder that does not exist, whereas the main bundle's path is
  // accepted unchecked, as the next test shows. The 15 above is the byte length of
  // "/no/such/folder".
  EXPECT_EQ(CFBundleCreate(kCFAllocatorDefault, nowhere.Get()), nullptr);
}

TEST(MainBundle, NoneWithoutAFolder) {
  SetMainBundlePath("/no/such/Bundle.app");
  EXPECT_EQ(GetMainBundlePath(), "/no/such/Bundle.app");
  const CFBundleRef bundle = CFBundleGetMainBundle();
  // The path is taken as given; a bundle that is not there has no values and no resources.
  EXPECT_EQ(InfoString(bundle, "CFBundleVersion"), "(missing)");
  EXPECT_EQ(CFBundleCopyResourceURL(bundle, CFSTR("App"), CFSTR("icns"), nullptr), nullptr);
  // A plain TEST has no TearDown, so the path is reset here. The checks above are EXPECTs, which
  // do not leave the test early on failure.
  SetMainBundlePath("");
}

}  // namespace
