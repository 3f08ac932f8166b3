// The menu bar on screen: one QMenu per menu, shared by the QMenuBar of every document window, rebuilt when
// the model has changed; a chosen item posts its command event.
#include <QAction>
#include <QFont>
#include <QMenu>
#include <QMenuBar>

#include "Platform/Qt/MenuInternal.h"
#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Qt/QtWindows.h"
#include "Platform/Toolbox/TextEncoding.h"

// Turns the menu model into Qt menus and keeps the bars of document windows in step with it.
// EnsureView registers an event-loop pump and a window observer; the pump compares the model's
// change count with the one last synced and calls SyncView on a difference. SyncView rebuilds the
// views first and then fills, attaches or removes the bars. The views belong to the menus and the
// bars only refer to them. A triggered action posts a command event instead of running the command
// in place.
OpaqueMenuRef::OpaqueMenuRef() = default;
// Destroying a menu also destroys its view, which needs the full QMenu type included here.
OpaqueMenuRef::~OpaqueMenuRef() = default;

namespace {

// The start value is the largest UInt32, so a low change count already differs at the first
// comparison and leads to a build.
UInt32& SyncedChanges() {
  static UInt32 synced = ~UInt32(0);
  return synced;
}

QString Decode(const std::string& bytes) { return QString::fromStdString(SystemTextToUTF8(bytes)); }

// Qt reads "&" as a mnemonic marker; menu texts show it literally.
QString Literal(const std::string& bytes) { return Decode(bytes).replace(QLatin1Char('&'), QLatin1String("&&")); }

QString KeyText(const SMenuItem& item) {
  if (item.commandKey == 0) {
    return {};
  }
  QString text;
  // The command modifier is stored inverted: its bit means "without". Modifiers of 0 with key 'S'
  // therefore give "Ctrl+S", and the shift bit makes it "Ctrl+Shift+S".
  if ((item.modifiers & kMenuNoCommandModifier) == 0) {
    text += QLatin1String("Ctrl+");
  }
  if ((item.modifiers & kMenuControlModifier) != 0) {
    text += QLatin1String("Meta+");
  }
  if ((item.modifiers & kMenuOptionModifier) != 0) {
    text += QLatin1String("Alt+");
  }
  if ((item.modifiers & kMenuShiftModifier) != 0) {
    text += QLatin1String("Shift+");
  }
  return text + Decode(std::string(1, char(item.commandKey)));
}

// The view is made on first use and then kept; rebuilding clears and refills the same QMenu, so
// bars and parent items that refer to it stay valid.
QMenu& ViewOf(MenuRef menu) {
  if (!menu->view) {
    menu->view = std::make_unique<QMenu>();
  }
  return *menu->view;
}

// The items of `source` into `view`, each choosing (owner, its index).
void AddItems(QMenu& view, MenuRef source, int depth);

void AddItem(QMenu& view, MenuRef owner, MenuItemIndex index, const SMenuItem& item, int depth) {
  if (item.separator) {
    view.addSeparator();
    return;
  }
  QAction* action = view.addAction(QtMenus::ItemLabel(item));
  action->setEnabled(owner->enabled && item.enabled);
  // Only the check mark becomes a Qt check; ItemLabel writes other marks into the text.
  if (item.mark == checkMark) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  if (item.style != normal) {
    QFont font = action->font();
    font.setBold((item.style & bold) != 0);
    font.setItalic((item.style & italic) != 0);
    font.setUnderline((item.style & underline) != 0);
    action->setFont(font);
  }
  // The depth limit ends the recursion when submenus refer to each other in a circle. An item that
  // opens a submenu returns before the connection below, so it posts no command itself.
  if (MenuRef sub = item.hierID != 0 && depth < 8 ? QtMenus::HierMenu(item.hierID) : nullptr) {
    QMenu& subView = ViewOf(sub);
    subView.clear();
    AddItems(subView, sub, depth + 1);
    action->setMenu(&subView);
    return;
  }
  // The action keeps the menu and the item's number, not a reference to the item, which could
  // dangle once the item vector grows.
  QObject::connect(action, &QAction::triggered, [owner, index] { PostMenuItemCommand(owner, index); });
}

void AddItems(QMenu& view, MenuRef source, int depth) {
  for (std::size_t i = 0; i < source->items.size(); ++i) {
    AddItem(view, source, MenuItemIndex(i + 1), source->items[i], depth);
  }
}

void BuildMenu(MenuRef menu) {
  QMenu& view = ViewOf(menu);
  view.clear();
  view.setTitle(Literal(menu->title));
  view.menuAction()->setEnabled(menu->enabled);
  AddItems(view, menu, 0);
}

// The application menu: the apple menu's items in place of About, then the desktop's Quit.
void BuildApplicationMenu() {
  MenuRef application = GetApplicationMenu();
  QMenu& view = ViewOf(application);
  view.clear();
  view.setTitle(Literal(application->title));
  // The apple menu's items are added with that menu as owner, so they post its item numbers. The
  // loop below starts at index 1 because the application menu's first item has been dealt with
  // here.
  if (MenuRef apple = QtMenus::InstalledAppleMenu()) {
    AddItems(view, apple, 0);
  } else {
    AddItem(view, application, 1, application->items[0], 0);
  }
  for (std::size_t i = 1; i < application->items.size(); ++i) {
    AddItem(view, application, MenuItemIndex(i + 1), application->items[i], 0);
  }
}

void FillBar(QMenuBar& bar) {
  QtMenus::SMenuBar& model = QtMenus::Bar();
  bar.clear();
  bar.addMenu(&ViewOf(GetApplicationMenu()));
  for (MenuRef menu : model.menus) {
    // The apple menu gets no entry of its own, since its items already appear in the application
    // menu.
    if (!QtMenus::IsAppleMenu(menu)) {
      bar.addMenu(&ViewOf(menu));
    }
  }
  if (model.helpMenu) {
    bar.addMenu(&ViewOf(model.helpMenu.get()));
  }
}

bool CarriesMenuBar(WindowRef window) {
  WindowClass windowClass = 0;
  return GetWindowClass(window, &windowClass) == noErr && windowClass == kDocumentWindowClass;
}

// A program without menus of its own shows no bar.
bool ShowsBar() { return !QtMenus::Bar().menus.empty(); }

void Attach(WindowRef window) {
  if (!ShowsBar() || !CarriesMenuBar(window) || GetQtWindowMenuBar(window) != nullptr) {
    return;
  }
  auto* bar = new QMenuBar;
  FillBar(*bar);
  SetQtWindowMenuBar(window, bar);
}

void OnWindowChange(WindowRef window, EQtWindowChange change, void* /*userData*/) {
  if (change == EQtWindowChange::Created) {
    // SyncView attaches bars to the windows it finds in the window list. The Attach after it
    // covers a new window that is not listed yet and does nothing when a bar is already there.
    QtMenus::SyncView();
    Attach(window);
  }
}

void SyncPump(void* /*userData*/) {
  if (SyncedChanges() != QtMenus::Bar().changes) {
    QtMenus::SyncView();
  }
}

}  // namespace

namespace QtMenus {

// Puts the label together as mark, text, tab and key, for example "Save", a tab and "Ctrl+S"; Qt
// draws what follows the tab in the shortcut column. The key is only shown this way, as no
// shortcut is set on the action.
QString ItemLabel(const SMenuItem& item) {
  QString text = Literal(item.text);
  if (item.mark != noMark && item.mark != checkMark) {
    text = Decode(std::string(1, char(item.mark))) + QLatin1Char(' ') + text;
  }
  const QString key = KeyText(item);
  if (!key.isEmpty()) {
    text += QLatin1Char('\t') + key;
  }
  return text;
}

void EnsureView() {
  static bool ready = false;
  if (ready) {
    return;
  }
  // Set before the calls below, so that a nested call returns at once instead of registering the
  // observers twice.
  ready = true;
  QtToolbox::Ensure();
  AddQtWindowObserver(OnWindowChange, nullptr);
  AddEventLoopPump(SyncPump, nullptr);
  for (WindowRef window = GetWindowList(); window != nullptr; window = GetNextWindow(window)) {
    Attach(window);
  }
}

void SyncView() {
  SMenuBar& model = Bar();
  // Recorded before the build, so a change made while rebuilding leaves the counts different and
  // the next pump syncs again.
  SyncedChanges() = model.changes;
  BuildApplicationMenu();
  for (MenuRef menu : model.menus) {
    if (!IsAppleMenu(menu)) {
      BuildMenu(menu);
    }
  }
  if (model.helpMenu) {
    BuildMenu(model.helpMenu.get());
  }
  for (WindowRef window = GetWindowList(); window != nullptr; window = GetNextWindow(window)) {
    QMenuBar* bar = GetQtWindowMenuBar(window);
    if (bar == nullptr) {
      Attach(window);
    } else if (ShowsBar()) {
      FillBar(*bar);
    } else {
      // The last menu has gone from the model, so a window that had a bar loses it.
      SetQtWindowMenuBar(window, nullptr);
    }
  }
}

}  // namespace QtMenus

OSStatus PostMenuItemCommand(MenuRef menu, MenuItemIndex item) {
  const SMenuItem* found = QtMenus::ItemOf(menu, item);
  if (found == nullptr) {
    return menuItemNotFoundErr;
  }
  HICommand command;
  command.attributes = kHICommandFromMenu;
  command.commandID = found->command;
  command.menu.menuRef = menu;
  command.menu.menuItemIndex = item;
  EventRef event = nullptr;
  OSStatus status = CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, kEventAttributeNone, &event);
  if (status != noErr) {
    return status;
  }
  SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof command, &command);
  status = PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
  // This gives up the reference from CreateEvent whether or not the post succeeded; the status
  // returned is that of the post.
  ReleaseEvent(event);
  return status;
}
