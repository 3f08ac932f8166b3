// The open, save and choose-folder dialogs: their record and the pieces the Nav*.cpp files share.
#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>

#include <string>

#include "Platform/WindowLayer/Navigation.h"

class QFileSystemModel;
class CNavFilterModel;

enum class ENavKind { Open, Save, ChooseFolder };

struct __NavDialog {
  // What the program asked for.
  ENavKind kind = ENavKind::Open;
  bool oldStyle = false;  // NavGetFile and friends: a save reply names the file, not its folder
  NavDialogOptionFlags flags = kNavDefaultNavDlogOptions;
  QString title;
  QString actionLabel;
  QString cancelLabel;
  QString saveName;
  NavEventUPP eventProc = nullptr;
  NavPreviewUPP previewProc = nullptr;
  NavObjectFilterUPP filterProc = nullptr;
  void* clientData = nullptr;
  std::string defaultPath;  // POSIX; empty: the home folder
  bool selectDefault = false;

  // While it runs.
  bool running = false;
  bool inStart = false;
  WindowRef window = nullptr;
  DialogRef dialog = nullptr;
  QPointer<QFileDialog> files;
  CNavFilterModel* filter = nullptr;  // owned by the file dialog
  NavCBRec record;
  QSet<QString> loadedFolders;
  bool finished = false;
  bool accepted = false;

  // The outcome.
  NavUserAction action = kNavUserActionNone;
  QStringList chosen;  // full paths
  bool replacing = false;
};

// The program's object filter over the folder shown; every other row (the folders on the way there) passes.
class CNavFilterModel : public QSortFilterProxyModel {
 public:
  explicit CNavFilterModel(NavDialogRef dialog);

  // The folder whose items are filtered; filters again.
  void SetShownFolder(const QString& path);
  // Whether the item is listed now.
  bool IsListed(const QString& path) const;
  QFileSystemModel* FileSystem() const;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  NavDialogRef mDialog;
  QString mShownFolder;
};

namespace QtNav {

// Dialogs made and not yet disposed of, so that a call with a stale reference does nothing.
bool IsLive(NavDialogRef dialog);

// Calls the program's event procedure, when it has one, with the dialog's record.
void Notify(NavDialogRef dialog, NavEventCallbackMessage message);
// The folder the dialog shows (POSIX).
QString ShownFolder(NavDialogRef dialog);
// Shows another folder and filters it again.
void ShowFolder(NavDialogRef dialog, const QString& path);
// The selected items of the list (full paths).
QStringList SelectedItems(NavDialogRef dialog);

// A typeFSS descriptor of a POSIX path (an item that may not exist yet, in an existing folder); false when the
// path cannot be named by a specification.
bool MakeSpecDesc(const QString& path, AEDesc& desc);
bool SpecOfPath(const QString& path, FSSpec& spec);
// The POSIX path a location descriptor (typeFSS or typeFSRef) names; empty when none.
std::string PathOfLocation(const AEDesc* location);

}  // namespace QtNav
