// Running an open, save or choose-folder dialog: a file dialog of Qt's own (not the desktop's, so that the
// program's filter and custom area work everywhere) in a modal window, with the custom area below it.
#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>

#include <algorithm>

#include "Platform/CoreFoundation/CFString.h"
#include "Platform/Qt/DialogInternal.h"
#include "Platform/Qt/NavInternal.h"
#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Qt/QtWindows.h"
#include "Platform/Toolbox/ModalScript.h"
#include "Platform/Toolbox/Script.h"

namespace {

// Builds, runs and reports on dialogs that open, save or choose a folder. A create call stores
// options and callbacks; NavDialogRun puts Qt's file widget into a modal window, lets the program
// claim an area below it and waits for the user or takes a scripted response. Both ways end in
// Finish, which settles the action and notifies the program, and NavDialogGetReply then turns the
// chosen paths into a reply. The dialog object carries this state from call to call, and a set of
// live pointers lets the public calls turn away a stale one.
constexpr int kFilesWidth = 600;
constexpr int kFilesHeight = 400;
constexpr int kCustomMargin = 8;
constexpr SInt16 kMaxCustomWidth = 600;
constexpr SInt16 kMaxCustomHeight = 200;
// The dialog's own items come before those of the program's item list.
constexpr DialogItemIndex kOwnItems = 10;
// How long a scripted dialog waits for its folder to be read.
constexpr int kFolderReadMilliseconds = 5000;

EModalLoop LoopKind(ENavKind kind) {
  switch (kind) {
    case ENavKind::Save: return EModalLoop::SaveFile;
    case ENavKind::ChooseFolder: return EModalLoop::ChooseFolder;
    case ENavKind::Open: break;
  }
  return EModalLoop::OpenFile;
}

QString DefaultTitle(ENavKind kind) {
  const bool japanese = QtDialogs::JapaneseTexts();
  switch (kind) {
    case ENavKind::Save: return japanese ? QString::fromUtf8("保存") : QStringLiteral("Save");
    case ENavKind::ChooseFolder:
      return japanese ? QString::fromUtf8("フォルダを選択") : QStringLiteral("Choose a Folder");
    case ENavKind::Open: break;
  }
  return japanese ? QString::fromUtf8("開く") : QStringLiteral("Open");
}

// Pumps events until the directoryLoaded handler has recorded the shown folder, or until the time
// is up. The folder is asked for anew on each turn, so a change of folder during the wait is
// followed.
void WaitForFolder(NavDialogRef dialog) {
  const QDeadlineTimer deadline(kFolderReadMilliseconds);
  while (!dialog->loadedFolders.contains(QtNav::ShownFolder(dialog)) && !deadline.hasExpired()) {
    QtDialogs::PumpOnce();
  }
  // One more turn runs in any case, so events still queued are handled even when the folder had
  // been read before.
  QtDialogs::PumpOnce();
}

// A click in the custom area reaches the program as a mouse-down event at that point.
void SendClick(NavDialogRef dialog, DialogItemIndex item, Point globalWhere) {
  EventRecord event;
  event.what = mouseDown;
  event.where = globalWhere;
  // Event times are in seconds and the record counts ticks, 60 to the second: 2.5 becomes 150.
  event.when = UInt32(GetCurrentEventTime() * 60);
  dialog->record.eventData.eventDataParms.event = &event;
  dialog->record.eventData.itemHit = item;
  QtNav::Notify(dialog, kNavCBEvent);
  // The event lives on this function's stack, so the record must not keep pointing to it after the
  // callback.
  dialog->record.eventData.eventDataParms.event = nullptr;
  dialog->record.eventData.itemHit = 0;
}

// Asks the program for the size of its custom area (none when it asks for nothing).
Rect NegotiateCustomArea(NavDialogRef dialog) {
  NavCBRec& record = dialog->record;
  // Right and bottom start at 0, below left and top, so a program that leaves the rectangle alone
  // is seen as asking for nothing.
  record.customRect = Rect{SInt16(kFilesHeight + kCustomMargin), SInt16(kCustomMargin), 0, 0};
  QtNav::Notify(dialog, kNavCBCustomize);
  Rect area = record.customRect;
  area.top = SInt16(kFilesHeight + kCustomMargin);
  area.left = SInt16(kCustomMargin);
  if (record.customRect.right <= record.customRect.left || record.customRect.bottom <= record.customRect.top) {
    // No area is expressed as zero height and width; NavDialogRun tests the height.
    return Rect{area.top, area.left, area.top, area.left};
  }
  // Only the size asked for counts, as top and left are fixed at 408 and 8. A program that sets
  // right to 708 and bottom to 508 asks for 700 by 100; the width is cut to 600, giving right 608
  // and bottom 508.
  area.right = SInt16(area.left + std::min<int>(record.customRect.right - record.customRect.left, kMaxCustomWidth));
  area.bottom = SInt16(area.top + std::min<int>(record.customRect.bottom - record.customRect.top, kMaxCustomHeight));
  // The program sees what it got and may take it.
  record.customRect = area;
  QtNav::Notify(dialog, kNavCBCustomize);
  // The callback may have written to the rectangle again; storing the granted area once more keeps
  // the record equal to what is returned.
  record.customRect = area;
  return area;
}

// Creates the widget as a child of the window's content, which owns it. The handlers are connected
// before setDirectory, so the first folder's loading is not missed.
QFileDialog* MakeFileDialog(NavDialogRef dialog, QWidget* parent, const QString& folder, const QString& selection) {
  auto* files = new QFileDialog(parent);
  // A QFileDialog is a window of its own by default; this flag makes it an ordinary child that can
  // sit above the custom area.
  files->setWindowFlags(Qt::Widget);
  files->setOption(QFileDialog::DontUseNativeDialog, true);
  // A question about overwriting would wait for a user, so it is also turned off while scripted
  // responses are queued.
  files->setOption(QFileDialog::DontConfirmOverwrite,
                   (dialog->flags & kNavDontConfirmReplacement) != 0 || !IsModalScriptEmpty());
  switch (dialog->kind) {
    case ENavKind::Open:
      files->setFileMode((dialog->flags & kNavAllowMultipleFiles) != 0 ? QFileDialog::ExistingFiles
                                                                       : QFileDialog::ExistingFile);
      files->setAcceptMode(QFileDialog::AcceptOpen);
      break;
    case ENavKind::Save:
      files->setFileMode(QFileDialog::AnyFile);
      files->setAcceptMode(QFileDialog::AcceptSave);
      break;
    case ENavKind::ChooseFolder:
      files->setFileMode(QFileDialog::Directory);
      files->setOption(QFileDialog::ShowDirsOnly, true);
      files->setAcceptMode(QFileDialog::AcceptOpen);
      break;
  }
  if ((dialog->flags & kNavAllowInvisibleFiles) != 0) {
    files->setFilter(files->filter() | QDir::Hidden);
  }
  dialog->filter = new CNavFilterModel(dialog);
  dialog->filter->SetShownFolder(folder);
  files->setProxyModel(dialog->filter);
  // Asked for after setProxyModel, which gives the filter Qt's file system model as its source.
  if (QFileSystemModel* model = dialog->filter->FileSystem()) {
    QObject::connect(model, &QFileSystemModel::directoryLoaded, [dialog](const QString& path) {
      // Stored as an absolute path, the form ShownFolder returns, so that the lookup in
      // WaitForFolder can match.
      dialog->loadedFolders.insert(QFileInfo(path).absoluteFilePath());
    });
  }
  QObject::connect(files, &QFileDialog::directoryEntered,
                   [dialog](const QString& path) { dialog->filter->SetShownFolder(path); });
  files->setDirectory(folder);
  if (!selection.isEmpty()) {
    files->selectFile(selection);
  }
  if (!dialog->actionLabel.isEmpty()) {
    files->setLabelText(QFileDialog::Accept, dialog->actionLabel);
  }
  if (!dialog->cancelLabel.isEmpty()) {
    files->setLabelText(QFileDialog::Reject, dialog->cancelLabel);
  }
  // RunModal's condition watches the finished flag. The chosen files are copied here, so they
  // remain available after the window and its widget are gone.
  QObject::connect(files, &QFileDialog::finished, [dialog](int result) {
    dialog->finished = true;
    dialog->accepted = result == QDialog::Accepted;
    if (dialog->accepted && dialog->files) {
      dialog->chosen = dialog->files->selectedFiles();
    }
  });
  files->setGeometry(0, 0, kFilesWidth, kFilesHeight);
  files->show();
  return files;
}

// A relative path is taken from the shown folder, not the process's working directory: "a.txt"
// while /home/x is shown becomes /home/x/a.txt. An absolute one is only tidied, so /a/../b becomes
// /b.
QString Resolve(NavDialogRef dialog, const std::string& path) {
  const QString given = QString::fromStdString(path);
  return QFileInfo(given).isAbsolute() ? QDir::cleanPath(given) : QDir(QtNav::ShownFolder(dialog)).filePath(given);
}

QString NameField(NavDialogRef dialog) {
  auto* edit = dialog->files ? dialog->files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
  return edit != nullptr ? edit->text() : QString();
}

// What a scripted response chooses: the items to open, or the file to save. False cancels.
bool TakeScriptedChoice(NavDialogRef dialog, const SModalResponse& response) {
  if (response.cancel) {
    return false;
  }
  QStringList chosen;
  if (dialog->kind == ENavKind::Save) {
    // For a save, a scripted path goes before scripted text, and either goes before the name
    // already in the field. With none of the three the choice stays empty and counts as a cancel.
    QString name = NameField(dialog);
    if (!response.paths.empty()) {
      chosen << Resolve(dialog, response.paths.front());
    } else if (!response.text.empty()) {
      chosen << Resolve(dialog, response.text);
    } else if (!name.isEmpty()) {
      chosen << QDir(QtNav::ShownFolder(dialog)).filePath(name);
    }
  } else if (!response.paths.empty()) {
    for (const std::string& path : response.paths) {
      const QString full = Resolve(dialog, path);
      // Only what the dialog lists can be chosen, as with the mouse.
      if (!QFileInfo::exists(full) || !dialog->filter->IsListed(full)) {
        return false;
      }
      chosen << full;
    }
  } else {
    // Without scripted paths the items now selected in the list are taken, which the program's
    // callbacks may have set.
    chosen = QtNav::SelectedItems(dialog);
  }
  // An open dialog without the multiple-files flag refuses two or more items as a whole instead of
  // taking the first. dialog->chosen is written only after this check.
  if (chosen.isEmpty() ||
      (dialog->kind == ENavKind::Open && (dialog->flags & kNavAllowMultipleFiles) == 0 && chosen.size() > 1)) {
    return false;
  }
  dialog->chosen = chosen;
  return true;
}

void ClickScriptedControls(NavDialogRef dialog, const SModalResponse& response) {
  for (const auto& [number, value] : response.controls) {
    SDialogItem* item = QtDialogs::ItemOf(dialog->dialog, DialogItemIndex(number));
    // An item that already has the wanted value is not clicked, since a click could change it away
    // again. Numbers that match no item and disabled items are passed over as well.
    if (item == nullptr || item->disabled || item->value == value) {
      continue;
    }
    Rect content;
    GetWindowBounds(dialog->window, kWindowContentRgn, &content);
    // The click lands in the middle of the item's box, moved from window to global coordinates: a
    // box from 10 to 30 in a window whose content starts at 100 gives 120.
    SendClick(dialog, DialogItemIndex(number),
              Point{SInt16(content.top + (item->box.top + item->box.bottom) / 2),
                    SInt16(content.left + (item->box.left + item->box.right) / 2)});
    // The program may change the folder in answer to the click, so its contents are awaited before
    // the next click or choice.
    WaitForFolder(dialog);
  }
}

// Settles the outcome before telling the program, so that its callback already sees the final
// action in the record. The accept or cancel message goes out first and kNavCBTerminate last.
void Finish(NavDialogRef dialog, bool accepted) {
  if (accepted) {
    switch (dialog->kind) {
      case ENavKind::Open: dialog->action = kNavUserActionOpen; break;
      case ENavKind::Save:
        dialog->action = kNavUserActionSaveAs;
        // Checked before the callbacks run, because a program that writes its file there would
        // make the target exist.
        dialog->replacing = !dialog->chosen.isEmpty() && QFileInfo::exists(dialog->chosen.front());
        break;
      case ENavKind::ChooseFolder: dialog->action = kNavUserActionChoose; break;
    }
  } else {
    dialog->action = kNavUserActionCancel;
    // A refused or cancelled run leaves no paths behind for a later reply.
    dialog->chosen.clear();
  }
  dialog->record.userAction = dialog->action;
  QtNav::Notify(dialog, accepted ? kNavCBAccept : kNavCBCancel);
  QtNav::Notify(dialog, kNavCBTerminate);
}

// Holds each dialog from MakeDialog until NavDialogDispose removes it.
QSet<NavDialogRef>& LiveDialogs() {
  static QSet<NavDialogRef> dialogs;
  return dialogs;
}

NavDialogRef MakeDialog(ENavKind kind, const NavDialogCreationOptions* options, NavEventUPP eventProc,
                        NavObjectFilterUPP filterProc, void* clientData) {
  auto* dialog = new __NavDialog;
  LiveDialogs().insert(dialog);
  dialog->kind = kind;
  dialog->eventProc = eventProc;
  dialog->filterProc = filterProc;
  dialog->clientData = clientData;
  // Without options the flags and texts keep their initial values.
  if (options != nullptr) {
    // A null string gives an empty QString, which the later code reads as "use the default" for
    // the title and the button labels.
    const auto text = [](CFStringRef value) {
      if (value == nullptr) {
        return QString();
      }
      const CFIndex length = CFStringGetLength(value);
      std::u16string units(std::size_t(length), u'\0');
      if (length > 0) {
        CFStringGetCharacters(value, CFRangeMake(0, length), reinterpret_cast<UniChar*>(units.data()));
      }
      return QString::fromStdU16String(units);
    };
    dialog->flags = options->optionFlags;
    dialog->title = text(options->windowTitle);
    dialog->actionLabel = text(options->actionButtonLabel);
    dialog->cancelLabel = text(options->cancelButtonLabel);
    dialog->saveName = text(options->saveFileName);
  }
  return dialog;
}

}  // namespace

namespace QtNav {

// Compares the pointer's value with the set and never follows it, so it can be asked about a
// dialog that has been deleted.
bool IsLive(NavDialogRef dialog) { return dialog != nullptr && LiveDialogs().contains(dialog); }

void Notify(NavDialogRef dialog, NavEventCallbackMessage message) {
  if (dialog->eventProc != nullptr) {
    dialog->eventProc(message, &dialog->record, dialog->clientData);
  }
}

// Made absolute in the same way as the paths in loadedFolders; empty when there is no file widget.
QString ShownFolder(NavDialogRef dialog) {
  return dialog->files ? QFileInfo(dialog->files->directory().absolutePath()).absoluteFilePath() : QString();
}

void ShowFolder(NavDialogRef dialog, const QString& path) {
  if (!dialog->files) {
    return;
  }
  dialog->files->setDirectory(path);
  // The filter gets the folder read back from the widget, not the path passed in, so the two agree
  // on its form.
  dialog->filter->SetShownFolder(ShownFolder(dialog));
}

QStringList SelectedItems(NavDialogRef dialog) {
  QStringList items;
  auto* list = dialog->files ? dialog->files->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
  if (list == nullptr || list->selectionModel() == nullptr) {
    return items;
  }
  QFileSystemModel* model = dialog->filter->FileSystem();
  for (const QModelIndex& index : list->selectionModel()->selectedRows()) {
    // The list's indexes belong to the filter, so each is mapped to the source model before that
    // model is asked for its path.
    const QString path = model->filePath(dialog->filter->mapToSource(index));
    // Selected folders count only when a folder is being chosen; in an open or save dialog they
    // are left out.
    if (dialog->kind == ENavKind::ChooseFolder || !QFileInfo(path).isDir()) {
      items << path;
    }
  }
  return items;
}

}  // namespace QtNav

// Creates the dialog without showing anything; the caller keeps it until NavDialogDispose. The
// type list has no effect here, so filtering rests on the filter callback.
OSStatus NavCreateGetFileDialog(const NavDialogCreationOptions* inOptions, NavTypeListHandle /*inTypeList*/,
                                NavEventUPP inEventProc, NavPreviewUPP inPreviewProc, NavObjectFilterUPP inFilterProc,
                                void* inClientData, NavDialogRef* outDialog) {
  if (outDialog == nullptr) {
    return paramErr;
  }
  *outDialog = MakeDialog(ENavKind::Open, inOptions, inEventProc, inFilterProc, inClientData);
  (*outDialog)->previewProc = inPreviewProc;
  return noErr;
}

// A save dialog has no filter callback, hence the null passed on; file type and creator are not
// used.
OSStatus NavCreatePutFileDialog(const NavDialogCreationOptions* inOptions, OSType /*inFileType*/,
                                OSType /*inFileCreator*/, NavEventUPP inEventProc, void* inClientData,
                                NavDialogRef* outDialog) {
  if (outDialog == nullptr) {
    return paramErr;
  }
  *outDialog = MakeDialog(ENavKind::Save, inOptions, inEventProc, nullptr, inClientData);
  return noErr;
}

OSStatus NavCreateChooseFolderDialog(const NavDialogCreationOptions* inOptions, NavEventUPP inEventProc,
                                     NavObjectFilterUPP inFilterProc, void* inClientData, NavDialogRef* outDialog) {
  if (outDialog == nullptr) {
    return paramErr;
  }
  *outDialog = MakeDialog(ENavKind::ChooseFolder, inOptions, inEventProc, inFilterProc, inClientData);
  return noErr;
}

OSStatus NavDialogSetDefaultLocation(NavDialogRef inDialog, const AEDesc* location, Boolean select) {
  if (!QtNav::IsLive(inDialog)) {
    return paramErr;
  }
  // The default location is read once, at the start of NavDialogRun, so setting it during a run is
  // refused.
  if (inDialog->running) {
    return kNavWrongDialogStateErr;
  }
  inDialog->defaultPath = QtNav::PathOfLocation(location);
  inDialog->selectDefault = select;
  return noErr;
}

// Blocks until the dialog is over. noErr means that it ran, not that anything was chosen; the
// action tells that.
OSStatus NavDialogRun(NavDialogRef inDialog) {
  if (!QtNav::IsLive(inDialog)) {
    return paramErr;
  }
  if (inDialog->running) {
    return kNavWrongDialogStateErr;
  }
  NavDialogRef dialog = inDialog;
  QtToolbox::Ensure();
  // Clears the results of an earlier run, so the same dialog can be run again.
  dialog->action = kNavUserActionNone;
  dialog->chosen.clear();
  dialog->replacing = false;
  dialog->finished = false;
  dialog->accepted = false;
  dialog->loadedFolders.clear();
  dialog->record = NavCBRec{};
  dialog->record.context = dialog;

  // The folder shown first, and the item selected in it.
  QString folder = QDir::homePath();
  QString selection;
  const QFileInfo start(QString::fromStdString(dialog->defaultPath));
  if (!dialog->defaultPath.empty() && start.exists()) {
    // A default folder is normally opened. When it is to be selected in a folder chooser, its
    // parent is shown instead: /a/b opens /a with b selected.
    if (start.isDir() && !(dialog->selectDefault && dialog->kind == ENavKind::ChooseFolder)) {
      folder = start.absoluteFilePath();
    } else {
      folder = start.absolutePath();
      if (dialog->selectDefault) {
        selection = start.fileName();
      }
    }
  }
  // A suggested save name takes the place of a selected default item; the folder found above still
  // applies.
  if (dialog->kind == ENavKind::Save && !dialog->saveName.isEmpty()) {
    selection = dialog->saveName;
  }

  Rect bounds{0, 0, SInt16(kFilesHeight), SInt16(kFilesWidth)};
  WindowRef window = nullptr;
  if (const OSStatus status = CreateNewWindow(kMovableModalWindowClass, kWindowNoAttributes, &bounds, &window);
      status != noErr) {
    return status;
  }
  const QString title = dialog->title.isEmpty() ? DefaultTitle(dialog->kind) : dialog->title;
  SetWindowTitleUTF8(window, title.toStdString());
  dialog->window = window;
  dialog->record.window = window;
  dialog->dialog = QtDialogs::NewDialog(window, kOwnItems);
  dialog->dialog->onItemHit = [dialog](DialogItemIndex item, Point where) { SendClick(dialog, item, where); };
  // The running flag and the file widget must both be set before the first notification below, or
  // NavCustomControl would refuse the program's calls from its callback.
  dialog->running = true;
  dialog->files = MakeFileDialog(dialog, GetQtContentWidget(window), folder, selection);

  const Rect area = NegotiateCustomArea(dialog);
  const bool hasArea = area.bottom > area.top;
  // The window is never narrower than the file list. A custom area that ends at 608 needs 616 with
  // its margin; without an area the height stays 400.
  SizeWindow(window, SInt16(std::max<int>(kFilesWidth, area.right + kCustomMargin)),
             SInt16(hasArea ? area.bottom + kCustomMargin : kFilesHeight), false);
  dialog->inStart = true;
  QtNav::Notify(dialog, kNavCBStart);
  dialog->inStart = false;
  QtNav::Notify(dialog, kNavCBAdjustRect);

  RepositionWindow(window, nullptr, kWindowAlertPositionOnMainScreen);
  ShowWindow(window);
  SelectWindow(window);

  // A scripted response is looked up by the kind of dialog and its title, default title included,
  // and replaces the modal loop.
  if (std::optional<SModalResponse> response = TakeModalResponse(LoopKind(dialog->kind), title.toStdString())) {
    // App-modal while it is up, as for the user.
    const QtDialogs::StAppModalState modal(window);
    WaitForFolder(dialog);
    if (response->whileShown) {
      response->whileShown(window);
    }
    // Controls are clicked before the choice is made, because they may change which files the
    // filter lists, and scripted paths are checked against that list.
    ClickScriptedControls(dialog, *response);
    Finish(dialog, TakeScriptedChoice(dialog, *response));
  } else {
    const bool running = QtDialogs::RunModal(window, [dialog] { return dialog->finished; });
    // Accepting with no file chosen counts as a cancel, as does a modal loop that returns false.
    Finish(dialog, running && dialog->accepted && !dialog->chosen.isEmpty());
  }

  // From here NavCustomControl refuses calls and the dialog may be disposed of. The action and the
  // chosen paths stay for NavDialogGetReply, while pointers to what goes away with the window are
  // cleared.
  dialog->running = false;
  QtDialogs::DisposeDialog(dialog->dialog);
  dialog->dialog = nullptr;
  dialog->filter = nullptr;
  dialog->window = nullptr;
  DisposeWindow(window);
  return noErr;
}

NavUserAction NavDialogGetUserAction(NavDialogRef inDialog) {
  return QtNav::IsLive(inDialog) ? inDialog->action : kNavUserActionNone;
}

OSStatus NavDialogGetReply(NavDialogRef inDialog, NavReplyRecord* outReply) {
  if (!QtNav::IsLive(inDialog) || outReply == nullptr) {
    return paramErr;
  }
  *outReply = NavReplyRecord{};
  outReply->version = kNavReplyRecordVersion;
  // The list is created before the state is checked, so after a wrong-state error the caller still
  // holds a valid, empty list to dispose of.
  AECreateList(nullptr, 0, false, &outReply->selection);
  if (inDialog->action == kNavUserActionNone || inDialog->action == kNavUserActionCancel) {
    return kNavWrongDialogStateErr;
  }
  outReply->keyScript = ScriptCode(GetScriptManagerVariable(smSysScript));
  for (const QString& path : inDialog->chosen) {
    // A new-style save reply names the folder and gives the name apart.
    const bool folderAndName = inDialog->kind == ENavKind::Save && !inDialog->oldStyle;
    AEDesc item;
    // One path that cannot be described fails the whole reply; the partly filled list is replaced
    // by an empty one, so no partial selection gets out.
    if (!QtNav::MakeSpecDesc(folderAndName ? QFileInfo(path).absolutePath() : path, item)) {
      AEDisposeDesc(&outReply->selection);
      AECreateList(nullptr, 0, false, &outReply->selection);
      return bdNamErr;
    }
    AEPutDesc(&outReply->selection, 0, &item);
    AEDisposeDesc(&item);
    if (folderAndName) {
      // Saving /docs/a.txt puts /docs in the selection and "a.txt" here. The string comes from a
      // Create call, so whoever holds the reply has to release it.
      outReply->saveFileName = CFStringCreateWithCString(
          kCFAllocatorDefault, QFileInfo(path).fileName().toUtf8().constData(), kCFStringEncodingUTF8);
    }
  }
  outReply->replacing = inDialog->replacing;
  // Set last, so the error returns above leave the reply marked as not valid.
  outReply->validRecord = true;
  return noErr;
}

WindowRef NavDialogGetWindow(NavDialogRef inDialog) { return QtNav::IsLive(inDialog) ? inDialog->window : nullptr; }

// Does nothing while the dialog runs, since NavDialogRun still uses the object after its callbacks
// return; the program has to call again afterwards.
void NavDialogDispose(NavDialogRef inDialog) {
  if (QtNav::IsLive(inDialog) && !inDialog->running) {
    // Taken out of the set before deletion, so that later calls with this pointer are turned away
    // by IsLive.
    LiveDialogs().remove(inDialog);
    delete inDialog;
  }
}
