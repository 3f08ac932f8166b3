// A small program of the class library for the X display harness: a window titled "Harness Demo", a File
// menu whose New (Ctrl+N) opens a window titled "Second Window", and the desktop's Quit (Ctrl+Q), which ends it
// with exit status 0.
#include "Platform/PowerPlant/LApplication.h"
#include "Platform/PowerPlant/LMenu.h"
#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/WindowLayer/Menus.h"

namespace {

class CDemoApplication : public LApplication {
 public:
  void Initialize() override { MakeWindow("\x0CHarness Demo", 60); }

  Boolean ObeyCommand(CommandT command, void* param) override {
    if (command == cmd_New) {
      MakeWindow("\x0DSecond Window", 200);
      return true;
    }
    return LApplication::ObeyCommand(command, param);
  }

  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override {
    if (command == cmd_New) {
      outEnabled = true;
      return;
    }
    LApplication::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
  }

  void MakeMenuBar() override {
    auto* bar = new LMenuBar(0);
    auto* file = new LMenu(129, "File"_pstr);
    file->InsertCommand("New"_pstr, cmd_New, 0);
    SetItemCmd(file->GetMacMenuH(), 1, 'N');
    bar->InstallMenu(file, 0);
  }

 private:
  void MakeWindow(const char* title, SInt16 offset) {
    const Rect content{SInt16(offset + 40), offset, SInt16(offset + 240), SInt16(offset + 360)};
    auto* window = new LWindow(LWindow::kind_Document, content, windAttr_CloseBox | windAttr_Targetable,
                               reinterpret_cast<ConstStringPtr>(title), this);
    window->Show();
    window->Select();
  }
};

}  // namespace

int main() {
  CDemoApplication application;
  application.Run();
  return 0;
}
