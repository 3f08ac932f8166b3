// The program's calls into a running open or save dialog.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>

#include <cstring>

#include "Platform/Qt/DialogInternal.h"
#include "Platform/Qt/NavInternal.h"

namespace {

// Answers the requests a program makes of its file dialog while that dialog runs, such as reading
// or changing the folder, the selection or the file name. NavCustomControl first checks that the
// dialog is live, running and has its file widget, so the cases can use the widget directly. What
// parms points to depends on the selector: some cases read it, some write through it and others
// ignore it.
OSErr PutLocation(NavDialogRef dialog, void* parms) {
  auto* location = static_cast<AEDesc*>(parms);
  if (location == nullptr) {
    return paramErr;
  }
  return QtNav::MakeSpecDesc(QtNav::ShownFolder(dialog), *location) ? OSErr(noErr) : OSErr(fnfErr);
}

// A location without a path and one that names a file both give fnfErr and leave the shown folder
// as it was.
OSErr SetLocation(NavDialogRef dialog, const void* parms) {
  const std::string path = QtNav::PathOfLocation(static_cast<const AEDesc*>(parms));
  if (path.empty() || !QFileInfo(QString::fromStdString(path)).isDir()) {
    return fnfErr;
  }
  QtNav::ShowFolder(dialog, QString::fromStdString(path));
  return noErr;
}

OSErr PutSelection(NavDialogRef dialog, void* parms) {
  auto* selection = static_cast<AEDescList*>(parms);
  if (selection == nullptr) {
    return paramErr;
  }
  // Created before the loop, so that an empty selection yields an empty list. Index 0 below
  // appends, and AEPutDesc copies the item, which is why each one is disposed of right after.
  AECreateList(nullptr, 0, false, selection);
  for (const QString& path : QtNav::SelectedItems(dialog)) {
    AEDesc item;
    if (QtNav::MakeSpecDesc(path, item)) {
      AEPutDesc(selection, 0, &item);
      AEDisposeDesc(&item);
    }
  }
  return noErr;
}

// Finds the field by the object name Qt gives it in its own, non-native file dialog.
QLineEdit* NameField(NavDialogRef dialog) {
  return dialog->files ? dialog->files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
}

}  // namespace

OSErr NavCustomControl(NavDialogRef dialog, NavCustomControlMessage selector, void* parms) {
  if (!QtNav::IsLive(dialog)) {
    return paramErr;
  }
  if (!dialog->running || !dialog->files) {
    return kNavWrongDialogStateErr;
  }
  switch (selector) {
    case kNavCtlShowDesktop: QtNav::ShowFolder(dialog, QDir::homePath()); return noErr;
    case kNavCtlGetLocation: return PutLocation(dialog, parms);
    case kNavCtlSetLocation: return SetLocation(dialog, parms);
    case kNavCtlGetSelection: return PutSelection(dialog, parms);
    case kNavCtlCancel:
    case kNavCtlTerminate: dialog->files->reject(); return noErr;
    // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
    case kNavCtlAccept: QMetaObject::invokeMethod(dialog->files.data(), "accept"); return noErr;
    case kNavCtlAddControlList:
      // inStart is set only during the kNavCBStart notification, so items can be added from that
      // callback alone.
      if (!dialog->inStart) {
        return kNavWrongDialogStateErr;
      }
      return QtDialogs::AddItemList(dialog->dialog, static_cast<Handle>(parms),
                                    Point{dialog->record.customRect.top, dialog->record.customRect.left})
                 ? OSErr(noErr)
                 : OSErr(kNavCustomControlMessageFailedErr);
    case kNavCtlGetFirstControlID:
      if (parms == nullptr) {
        return paramErr;
      }
      *static_cast<UInt16*>(parms) = UInt16(dialog->dialog->itemsBefore);
      return noErr;
    case kNavCtlGetEditFileName: {
      auto* name = static_cast<StringPtr>(parms);
      QLineEdit* field = NameField(dialog);
      if (name == nullptr || field == nullptr) {
        return paramErr;
      }
      // The length byte of a Pascal string holds at most 255, so longer names are cut. The
      // caller's buffer must have room for 256 bytes.
      const std::string bytes = QtDialogs::ToSystemBytes(field->text()).substr(0, 255);
      name[0] = static_cast<unsigned char>(bytes.size());
      std::memcpy(name + 1, bytes.data(), bytes.size());
      return noErr;
    }
    case kNavCtlSetEditFileName: {
      QLineEdit* field = NameField(dialog);
      if (parms == nullptr || field == nullptr) {
        return paramErr;
      }
      field->setText(QtDialogs::SystemText(static_cast<ConstStringPtr>(parms)));
      return noErr;
    }
    case kNavCtlBrowserSelectAll:
      if (auto* list = dialog->files->findChild<QListView*>(QStringLiteral("listView"))) {
        list->selectAll();
      }
      return noErr;
    case kNavCtlGotoParent: {
      QDir folder(QtNav::ShownFolder(dialog));
      // At the root there is no parent; the folder stays and the call still succeeds.
      if (folder.cdUp()) {
        QtNav::ShowFolder(dialog, folder.absolutePath());
      }
      return noErr;
    }
    default: return kNavInvalidCustomControlMessageErr;
  }
}
