// The Font Manager over the installed font families. Numbers 0 and 1 are the default font, which shows
// Roman and Japanese; every other family's number comes from its name, so that it stays the same across runs.
#include <QFontDatabase>

#include <algorithm>
#include <cstring>
#include <map>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/WindowLayer/Fonts.h"

namespace {

// Derived numbers run from here to 32767, so they cannot collide with 0 and 1.
constexpr SInt16 kFirstFamilyNumber = 1024;
constexpr SInt16 kDefaultSize = 12;

struct FontCatalog {
  QStringList families;  // sorted
  std::map<SInt16, QString> byNumber;
  QString defaultFamily;
  // The default family's own number, what GetFNum gives for its name; applFont when it has none.
  SInt16 defaultNumber = applFont;
};

// The 32-bit FNV-1a hash of the lower-case UTF-8 name, so that case does not matter. Another hash
// would give the families other numbers.
UInt32 NameHash(const QString& name) {
  UInt32 hash = 2166136261u;
  for (const char byte : name.toLower().toUtf8()) {
    hash = (hash ^ UInt8(byte)) * 16777619u;
  }
  return hash;
}

FontCatalog MakeCatalog() {
  // Comes first because QFontDatabase needs Qt's application object.
  QtToolbox::Ensure();
  FontCatalog catalog;
  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isPrivateFamily(family)) {
      catalog.families.push_back(family);
    }
  }
  // The order matters twice: it is the order of GetIndFontFamilyName, and it settles which of two
  // families with the same slot keeps it.
  std::sort(catalog.families.begin(), catalog.families.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  // 31744 slots, so the highest number is 1024 + 31743 = 32767, the largest an SInt16 holds.
  constexpr UInt32 kRange = 32767 - kFirstFamilyNumber + 1;
  for (const QString& family : catalog.families) {
    UInt32 slot = NameHash(family) % kRange;
    // A taken slot moves the family on to the next free one, from the last slot round to the
    // first.
    while (catalog.byNumber.count(SInt16(kFirstFamilyNumber + slot)) != 0) {
      slot = (slot + 1) % kRange;
    }
    catalog.byNumber[SInt16(kFirstFamilyNumber + slot)] = family;
  }
  // The first of these that is installed becomes the default; with none of them, Qt's general
  // system font does.
  for (const char* wanted : {"IPAPGothic", "IPAGothic", "IPAexGothic"}) {
    if (catalog.families.contains(QString::fromLatin1(wanted), Qt::CaseInsensitive)) {
      catalog.defaultFamily = QString::fromLatin1(wanted);
      break;
    }
  }
  if (catalog.defaultFamily.isEmpty()) {
    catalog.defaultFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }
  for (const auto& [number, family] : catalog.byNumber) {
    if (family.compare(catalog.defaultFamily, Qt::CaseInsensitive) == 0) {
      catalog.defaultNumber = number;
      break;
    }
  }
  return catalog;
}

// Built once, on first use: a font installed later is not seen until the next run.
const FontCatalog& Catalog() {
  static const FontCatalog catalog = MakeCatalog();
  return catalog;
}

void ToPascal(const std::string& bytes, Str255 out) {
  // The length has to fit the first byte, so longer names are cut at 255 bytes.
  const std::size_t length = std::min<std::size_t>(bytes.size(), 255);
  out[0] = UInt8(length);
  std::memcpy(out + 1, bytes.data(), length);
}

std::string FromPascal(ConstStr255Param name) {
  return name != nullptr ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string();
}

}  // namespace

namespace QtToolbox {

// Does not fail: 0, 1 and unknown numbers all give the default family.
QString FamilyOf(SInt16 fontNumber) {
  const FontCatalog& catalog = Catalog();
  const auto it = catalog.byNumber.find(fontNumber);
  return it != catalog.byNumber.end() ? it->second : catalog.defaultFamily;
}

}  // namespace QtToolbox

SInt16 GetAppFont() { return Catalog().defaultNumber; }

SInt16 GetSysFont() { return systemFont; }

SInt16 GetDefFontSize() { return kDefaultSize; }

SInt16 GetSysFontSize() { return kDefaultSize; }

void GetFNum(ConstStr255Param name, SInt16* familyID) { *familyID = FMGetFontFamilyFromName(name); }

void GetFontName(SInt16 familyID, Str255 name) {
  if (FMGetFontFamilyName(familyID, name) != noErr) {
    name[0] = 0;
  }
}

FMFontFamily FMGetFontFamilyFromName(ConstStr255Param name) {
  const QString wanted = QString::fromStdString(QDTextToUTF8(FromPascal(name)));
  for (const auto& [number, family] : Catalog().byNumber) {
    if (family.compare(wanted, Qt::CaseInsensitive) == 0) {
      return number;
    }
  }
  // An unknown name gives 0, which is also the number of the system font.
  return 0;
}

OSStatus FMGetFontFamilyName(FMFontFamily family, Str255 name) {
  const FontCatalog& catalog = Catalog();
  // 0 and 1 are not in the map but are valid, so they are let through to get the default family's
  // name.
  if (family != systemFont && family != applFont && catalog.byNumber.count(family) == 0) {
    name[0] = 0;
    return paramErr;
  }
  ToPascal(QDTextFromUTF8(QtToolbox::FamilyOf(family).toStdString()), name);
  return noErr;
}

Boolean RealFont(SInt16 fontNum, SInt16 size) {
  const QString family = QtToolbox::FamilyOf(fontNum);
  // A scalable family has every positive size; a bitmap family has only the sizes it lists.
  if (QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::isScalable(family)) {
    return size > 0;
  }
  return QFontDatabase::pointSizes(family).contains(size);
}

SInt16 CountFontFamilies() { return SInt16(std::min<qsizetype>(Catalog().families.size(), 32767)); }

void GetIndFontFamilyName(SInt16 index, Str255 name) {
  const QStringList& families = Catalog().families;
  // Indexes count from 1 up to the number of families; others give an empty name.
  if (index < 1 || index > families.size()) {
    name[0] = 0;
    return;
  }
  ToPascal(QDTextFromUTF8(families.at(index - 1).toStdString()), name);
}

std::string GetFontFamilyUTF8(SInt16 familyID) { return QtToolbox::FamilyOf(familyID).toStdString(); }
