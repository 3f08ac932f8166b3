// The device popup menus of the MIDI device dialog: the template's entry for no device, one item per
// endpoint, and the saved device of a port that is absent now.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/Toolbox/TextEncoding.h"
#include "Platform/WindowLayer/Menus.h"
#include "Zub/Mac/CoreMidi.h"

namespace {

constexpr SInt16 kDeviceMenuID = 10000;
constexpr auto& kSettingsTag = "CoreMIDI Settings"_pstr;
constexpr const char* kInportNameKey = "Inport Device Name ";
constexpr const char* kOutportNameKey = "Outport Device Name ";
constexpr const char* kNoDeviceName = "None";
constexpr const char* kUnconnectedSuffix = " (Unconnected)";
constexpr unsigned char kEmpty[] = "";
// Appended first and renamed after, so that no character of a device name is read as a menu metacharacter.
constexpr auto& kPlaceholder = "Dummy"_pstr;
constexpr short kNoDeviceItem = 1;
constexpr short kFirstEndpointItem = 2;

void ToPString(const std::string& text, Str255 out) {
  const std::size_t length = std::min<std::size_t>(text.size(), 255);
  out[0] = static_cast<unsigned char>(length);
  std::memcpy(out + 1, text.data(), length);
}

// Names are UTF-8; menus show bytes of the system script.
void AppendLiteralItem(MenuRef menu, const std::string& utf8) {
  AppendMenu(menu, kPlaceholder);
  Str255 text;
  ToPString(SystemTextFromUTF8(utf8), text);
  SetMenuItemText(menu, CountMenuItems(menu), text);
}

// The name a port's device had when the bindings were last saved; empty without the section.
std::string SavedDeviceName(const char* key, long port) {
  if (!UPreference::SeekTag(kSettingsTag, false)) {
    return std::string();
  }
  Str255 name;
  ToPString(key + std::to_string(port), name);
  const unsigned char* value = UPreference::GetParamString(name, kEmpty, 0);
  return value == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(value + 1), value[0]);
}

struct SMenuDeleter {
  void operator()(MenuRef menu) const { DisposeMenu(menu); }
};

}  // namespace

MenuRef CCoreMidi::CreateDeviceMenu(const std::vector<CPort*>& list, long id, short& selected) {
  selected = kNoDeviceItem;
  if (!IsSystemAvailable()) {
    return nullptr;
  }
  std::unique_ptr<OpaqueMenuRef, SMenuDeleter> menu(GetMenu(kDeviceMenuID));
  if (!menu) {
    throw ExceptionCode(err_NilPointer);
  }
  for (std::size_t k = 0; k < list.size(); ++k) {
    const CPort* port = list[k];
    AppendLiteralItem(menu.get(), port != nullptr ? port->GetName() : std::string());
    if (port != nullptr && port->GetUniqueID() == id) {
      selected = static_cast<short>(k + kFirstEndpointItem);
    }
  }
  return menu.release();
}

namespace {

// The template's items and the endpoints, then the saved device of the port when it is absent now.
MenuRef AddUnconnectedItem(MenuRef menu, const std::vector<CCoreMidi::CPort*>& list, SInt32 uniqueID,
                           const std::string& savedName, short& selected) {
  if (menu == nullptr || savedName.empty() || savedName == kNoDeviceName) {
    return menu;
  }
  const std::vector<std::string> present = CCoreMidi::GetValidDeviceNames(list);
  if (std::find(present.begin(), present.end(), savedName) != present.end()) {
    return menu;
  }
  AppendLiteralItem(menu, savedName + kUnconnectedSuffix);
  if (uniqueID != 0 && selected == kNoDeviceItem) {
    selected = static_cast<short>(CountMenuItems(menu));
  }
  return menu;
}

}  // namespace

MenuRef CCoreMidi::CreateInportDeviceMenu(long port, short& selected) {
  const std::vector<CPort*> list = AsPorts(mSources);
  const SInt32 uniqueID = GetInPortInfo(port).uniqueID;
  MenuRef menu = CreateDeviceMenu(list, uniqueID, selected);
  return menu == nullptr ? nullptr
                         : AddUnconnectedItem(menu, list, uniqueID, SavedDeviceName(kInportNameKey, port), selected);
}

MenuRef CCoreMidi::CreateOutportDeviceMenu(long port, short& selected) {
  const std::vector<CPort*> list = AsPorts(mDestinations);
  const SInt32 uniqueID = GetOutPortInfo(port).uniqueID;
  MenuRef menu = CreateDeviceMenu(list, uniqueID, selected);
  return menu == nullptr ? nullptr
                         : AddUnconnectedItem(menu, list, uniqueID, SavedDeviceName(kOutportNameKey, port), selected);
}
