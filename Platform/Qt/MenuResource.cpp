// Menus from 'MENU' resources, and items from text with metacharacters.
#include <algorithm>
#include <cstring>

#include "Platform/Qt/MenuInternal.h"
#include "Platform/Toolbox/Resources.h"

namespace {

// A reader over resource bytes that never reads past their end: a short resource yields what it holds.
class CReader {
 public:
  CReader(const UInt8* data, std::size_t size) : mData(data), mSize(size) {}

  // mAt never passes mSize, so this subtraction cannot wrap, whereas mAt + count could for a huge
  // count.
  bool Has(std::size_t count) const { return mSize - mAt >= count; }
  UInt8 Byte() { return Has(1) ? mData[mAt++] : 0; }
  // The high byte comes first: 0x01 0x2C reads as 300. It is fetched in its own statement because
  // the operands of | have no fixed order of evaluation.
  UInt16 Short() {
    const UInt16 high = Byte();
    return UInt16((high << 8) | Byte());
  }
  UInt32 Long() {
    const UInt32 high = Short();
    return (high << 16) | Short();
  }
  // A length-prefixed string; false when its bytes are missing.
  bool Pascal(std::string& text) {
    if (!Has(1)) {
      return false;
    }
    // The length is only peeked at; mAt moves once the whole string is known to be there, so a
    // false result leaves the position unchanged.
    const std::size_t length = mData[mAt];
    if (!Has(1 + length)) {
      return false;
    }
    text.assign(reinterpret_cast<const char*>(mData + mAt + 1), length);
    mAt += 1 + length;
    return true;
  }

 private:
  const UInt8* mData;
  std::size_t mSize;
  std::size_t mAt = 0;
};

Style StyleOfLetter(char letter) {
  switch (letter) {
    case 'B': return bold;
    case 'I': return italic;
    case 'U': return underline;
    case 'O': return outline;
    case 'S': return shadow;
    default: return normal;
  }
}

CharParameter UpperCommandKey(unsigned char key) {
  return (key >= 'a' && key <= 'z') ? CharParameter(key - 'a' + 'A') : CharParameter(key);
}

// Each metacharacter takes the character after it as its argument, except "(", which stands alone.
// "Save/s" gives the text "Save" and command key 'S'. One that ends the data has no argument and
// is dropped.
SMenuItem ParseItem(std::string_view data) {
  SMenuItem item;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    const bool hasNext = i + 1 < data.size();
    switch (c) {
      case '^':
        if (hasNext) {
          item.icon = static_cast<unsigned char>(data[++i]);
        }
        break;
      case '!':
        if (hasNext) {
          item.mark = static_cast<unsigned char>(data[++i]);
        }
        break;
      case '<':
        if (hasNext) {
          // Styles add up, so "<B<I" makes the item both bold and italic.
          item.style = Style(item.style | StyleOfLetter(data[++i]));
        }
        break;
      case '/':
        if (hasNext) {
          item.commandKey = UpperCommandKey(static_cast<unsigned char>(data[++i]));
        }
        break;
      case '(': item.enabled = false; break;
      default: item.text.push_back(c); break;
    }
  }
  // Tested on the finished text, so "(-" becomes a separator just as "-" does.
  if (item.text == "-") {
    item.separator = true;
    item.enabled = false;
  }
  return item;
}

// The command-key modifiers of an 'xmnu' of the menu's ID (version 0): per item a type (0 nothing, 1 an
// extension of 28 bytes: command ID, modifiers, and fields this platform takes from elsewhere).
void ApplyExtensions(MenuRef menu, SInt16 resourceID) {
  Handle resource = GetResource(FourCC("xmnu"), resourceID);
  if (resource == nullptr || *resource == nullptr) {
    return;
  }
  CReader reader(reinterpret_cast<const UInt8*>(*resource), std::size_t(GetHandleSize(resource)));
  const UInt16 version = reader.Short();
  const UInt16 count = reader.Short();
  // Any version other than 0 is left unread. i counts entries of type 0 as well, which keeps it in
  // step with the item positions.
  for (std::size_t i = 0; version == 0 && i < count && reader.Has(2); ++i) {
    if (reader.Short() != 1) {
      continue;
    }
    if (!reader.Has(28)) {
      break;
    }
    reader.Long();  // command ID: the class library keeps the commands
    const UInt8 modifiers = reader.Byte();
    // 4 bytes of command ID, 1 of modifiers and these 23 make up the 28 of one extension.
    for (int skip = 0; skip < 23; ++skip) {
      reader.Byte();
    }
    if (i < menu->items.size()) {
      menu->items[i].modifiers = modifiers;
    }
  }
  ReleaseResource(resource);
}

}  // namespace

namespace QtMenus {

// Splits the data at each semicolon or return and inserts the pieces in order behind item `after`:
// "Cut;Copy" after item 2 makes them items 3 and 4. A larger `after` than the menu has items
// appends.
void InsertParsedItems(MenuRef menu, std::string_view data, MenuItemIndex after) {
  std::size_t at = std::min<std::size_t>(after, menu->items.size());
  std::size_t start = 0;
  while (start <= data.size()) {
    std::size_t end = data.find_first_of(";\r", start);
    if (end == std::string_view::npos) {
      end = data.size();
    }
    const std::string_view part = data.substr(start, end - start);
    // Empty pieces, as in "A;;B", add nothing, but wholly empty data adds one item without text.
    if (!part.empty() || data.empty()) {
      menu->items.insert(menu->items.begin() + std::ptrdiff_t(at++), ParseItem(part));
    }
    start = end + 1;
  }
  Changed();
}

}  // namespace QtMenus

MenuRef GetMenu(SInt16 resourceID) {
  Handle resource = GetResource(FourCC("MENU"), resourceID);
  if (resource == nullptr || *resource == nullptr) {
    return nullptr;
  }
  CReader reader(reinterpret_cast<const UInt8*>(*resource), std::size_t(GetHandleSize(resource)));
  const MenuID id = MenuID(reader.Short());
  reader.Short();  // width
  reader.Short();  // height
  reader.Short();  // definition
  reader.Short();  // reserved
  const UInt32 enableFlags = reader.Long();
  std::string title;
  reader.Pascal(title);
  MenuRef menu = NewMenu(id, nullptr);
  menu->title = title;
  menu->enabled = (enableFlags & 1u) != 0;
  std::string text;
  // An empty string ends the item list, as does data that runs out.
  while (reader.Has(1) && reader.Pascal(text) && !text.empty()) {
    if (!reader.Has(4)) {
      break;
    }
    SMenuItem item;
    item.text = text;
    item.icon = reader.Byte();
    item.commandKey = UpperCommandKey(reader.Byte());
    item.mark = reader.Byte();
    item.style = Style(reader.Byte());
    item.separator = text == "-";
    const std::size_t number = menu->items.size() + 1;
    // Bit 0 of the flags is the menu's own and bits 1 to 31 belong to the first 31 items, so
    // 0xFFFFFFFB disables item 2 alone. Later items have no bit and count as enabled; testing the
    // number first also keeps the shift below 32.
    item.enabled = !item.separator && (number > 31 || (enableFlags & (1u << number)) != 0);
    menu->items.push_back(item);
  }
  // Extensions are matched to items by position, so the items must be in place first.
  ApplyExtensions(menu, resourceID);
  QtMenus::Changed();
  return menu;
}
