// The program's object filter between the file system and the dialog's list.
#include <QFileInfo>
#include <QFileSystemModel>

#include "Platform/Qt/NavInternal.h"

// Decides which rows of the file system model the dialog lists. SetShownFolder stores one folder
// and filters anew; filterAcceptsRow then tests the items directly in that folder, first by the
// dialog's flags and kind, then by the program's filter procedure. IsListed reads the outcome from
// the proxy's mapping, where a rejected row has no valid index.
CNavFilterModel::CNavFilterModel(NavDialogRef dialog) : mDialog(dialog) {}

void CNavFilterModel::SetShownFolder(const QString& path) {
  mShownFolder = QFileInfo(path).absoluteFilePath();
  invalidate();
}

QFileSystemModel* CNavFilterModel::FileSystem() const { return qobject_cast<QFileSystemModel*>(sourceModel()); }

bool CNavFilterModel::IsListed(const QString& path) const {
  QFileSystemModel* model = FileSystem();
  if (model == nullptr) {
    return false;
  }
  const QModelIndex source = model->index(QFileInfo(path).absoluteFilePath());
  return source.isValid() && mapFromSource(source).isValid();
}

bool CNavFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  QFileSystemModel* model = FileSystem();
  if (model == nullptr) {
    return true;
  }
  const QModelIndex index = model->index(sourceRow, 0, sourceParent);
  // Hiding a folder above the shown one would remove everything below it from the proxy, so rows
  // elsewhere pass untested.
  if (model->filePath(sourceParent) != mShownFolder) {
    return true;
  }
  const QString path = model->filePath(index);
  const QFileInfo info(path);
  const bool isFolder = info.isDir();
  if (info.fileName().startsWith(QLatin1Char('.')) && (mDialog->flags & kNavAllowInvisibleFiles) == 0) {
    return false;
  }
  if (mDialog->kind == ENavKind::ChooseFolder && !isFolder) {
    return false;
  }
  AEDesc item;
  if (!QtNav::MakeSpecDesc(path, item)) {
    // The program cannot be given an item its file specification cannot name; folders still lead on.
    return isFolder;
  }
  bool accepted = true;
  if (mDialog->filterProc != nullptr) {
    NavFileOrFolderInfo details;
    details.isFolder = isFolder;
    details.visible = !info.isHidden();
    // The size is limited to 32 bits: a 5 GiB file, 5368709120 bytes, is reported as 4294967295
    // instead of wrapping round to 1073741824.
    details.fileAndFolder.fileInfo.dataSize = isFolder ? 0 : UInt32(std::min<qint64>(info.size(), 0xFFFFFFFF));
    accepted = mDialog->filterProc(&item, &details, mDialog->clientData, kNavFilteringBrowserList);
  }
  // The descriptor belongs to this call, so it is released once the filter procedure has answered.
  AEDisposeDesc(&item);
  return accepted;
}
