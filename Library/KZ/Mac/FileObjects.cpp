/*
 * Lists, deletes and copies files and folders and describes mounted volumes, reporting file errors
 * as error codes. A copy is first built whole in a temporary folder next to the destination and
 * then moved into place by renaming. Listing, deleting and copying treat a symbolic link as an
 * item of its own, while the volume lookup follows links. Volumes come from the system's mount
 * list, with sizes from statvfs.
 */
#include "Library/KZ/Mac/FileObjects.h"

#include <stdlib.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Platform/Toolbox/Files.h"

namespace fs = std::filesystem;

namespace KZ {

namespace {

// Call it directly after the failed system call, before another call can change errno.
std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

// Where an item itself lies: its folder resolved, its own name kept, so that a link stays a link.
std::error_code PlaceOf(const fs::path& item, fs::path& outPlace) {
  std::error_code error;
  fs::path absolute = fs::absolute(item, error).lexically_normal();
  if (error) return error;
  // A trailing slash leaves the file name empty; "/a/b/" is cut to "/a/b" so that the last part
  // can be split off below.
  if (!absolute.has_filename()) absolute = absolute.parent_path();
  if (absolute == absolute.root_path()) {
    outPlace = absolute;
    return {};
  }
  // The parent folder must exist, but the item need not, which lets a copy go to a new name.
  const fs::path folder = fs::canonical(absolute.parent_path(), error);
  if (error) return error;
  outPlace = folder / absolute.filename();
  return {};
}

// Compares text alone, so both paths must already be resolved. The added slash keeps "/ab" from
// counting as inside "/a", and a path is not inside itself.
bool IsInside(const fs::path& inner, const fs::path& outer) {
  const std::string a = inner.string();
  std::string b = outer.string();
  if (b.empty() || b.back() != '/') b += '/';
  return a.size() > b.size() && a.compare(0, b.size(), b) == 0;
}

// Copies one item and, for a folder, everything below it by recursion. The target is expected to
// be new: copy_file fails on an existing file. The first error stops the copy and leaves the
// partial result to the caller.
std::error_code CopyItem(const fs::path& from, const fs::path& to) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(from, error);
  if (error) return error;
  switch (status.type()) {
    case fs::file_type::symlink: {
      // The link is made again with the same target text, whether or not that target exists.
      const fs::path target = fs::read_symlink(from, error);
      if (!error) fs::create_symlink(target, to, error);
      return error;
    }
    case fs::file_type::regular: fs::copy_file(from, to, error); return error;
    case fs::file_type::directory: {
      // The folder stays writable for us while it fills; it gets the source's modes at the end.
      fs::create_directory(to, error);
      if (!error) fs::permissions(to, fs::perms::owner_all, fs::perm_options::add, error);
      if (error) return error;
      std::vector<SDirectoryItem> items;
      if (const std::error_code listed = GetDirectoryItems(from, items)) return listed;
      for (const SDirectoryItem& item : items) {
        if (const std::error_code copied = CopyItem(from / item.name, to / item.name)) return copied;
      }
      fs::permissions(to, status.permissions(), error);
      return error;
    }
    default:
      // Devices, pipes and sockets are no files to copy.
      return std::make_error_code(std::errc::operation_not_supported);
  }
}

// The mount list writes blanks and similar characters as a backslash and three octal digits: \040
// is 0*64 + 4*8 + 0 = 32, a space. Undecoded, such a path would not be found by statvfs.
std::string DecodeMountField(const std::string& field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + i + 1, field.begin() + i + 4, [](char c) { return c >= '0' && c <= '7'; })) {
      text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

std::vector<std::string> MountPoints() {
  std::vector<std::string> points;
  std::ifstream mounts("/proc/self/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, point;
    if (!(fields >> device >> point)) continue;
    point = DecodeMountField(point);
    // A folder that is mounted over more than once is listed a single time.
    if (std::find(points.begin(), points.end(), point) == points.end()) points.push_back(point);
  }
  // If the list cannot be read, the root still stands for the system's volume.
  if (points.empty()) points.push_back("/");
  return points;
}

std::string RootVolumeName() {
  static const Str255 kEmpty = {0};
  FSSpec root;
  if (FSMakeFSSpec(kFSSystemVolumeRefNum, fsRtDirID, kEmpty, &root) != noErr) return "/";
  // The name is a Pascal string: its first byte is the length and the text starts behind it.
  return std::string(reinterpret_cast<const char*>(root.name + 1), root.name[0]);
}

std::error_code FillParameters(const std::string& root, SVolumeParameters& out) {
  struct statvfs info {};
  if (::statvfs(root.c_str(), &info) != 0) return LastError();
  out.root = root;
  out.name = root == "/" ? RootVolumeName() : fs::path(root).filename().string();
  // statvfs counts blocks in units of f_frsize. The widening comes before the product so that
  // large volumes do not overflow. f_bavail below is the space open to ordinary users, without the
  // reserved blocks.
  out.totalBytes = static_cast<UInt64>(info.f_blocks) * info.f_frsize;
  out.freeBytes = static_cast<UInt64>(info.f_bavail) * info.f_frsize;
  return {};
}

}  // namespace

// Appends to the list without clearing it. A link to a folder is not marked as a folder, so
// CopyItem and other callers see it as a link.
std::error_code GetDirectoryItems(const fs::path& folder, std::vector<SDirectoryItem>& outItems) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return error;
  // A failing increment sets the iterator to the end, so the loop stops and the final return
  // passes the error on.
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    if (error) return error;
    outItems.push_back(SDirectoryItem{it->path().filename().string(), fs::is_directory(status)});
  }
  return error;
}

std::error_code DeleteObjects(const fs::path& item) {
  std::error_code error;
  // remove_all counts a missing item as success, so it is reported here. Looking at the link
  // itself lets a link with a missing target be deleted.
  if (!fs::exists(fs::symlink_status(item, error))) {
    return error ? error : std::make_error_code(std::errc::no_such_file_or_directory);
  }
  fs::remove_all(item, error);
  return error;
}

std::error_code CopyObject(const fs::path& source, const fs::path& destination) {
  fs::path from, to;
  if (std::error_code error = PlaceOf(source, from)) return error;
  if (std::error_code error = PlaceOf(destination, to)) return error;
  std::error_code error;
  const fs::file_status status = fs::symlink_status(from, error);
  if (error) return error;
  if (!fs::exists(status)) return std::make_error_code(std::errc::no_such_file_or_directory);
  // Nesting is refused both ways. A copy into the source would have the work folder inside the
  // tree being copied, and replacing a folder that holds the source, such as "/a/b" onto "/a",
  // would move the source away.
  if (to == to.root_path() || from == to || IsInside(to, from) || IsInside(from, to)) {
    return std::make_error_code(std::errc::invalid_argument);
  }

  // The work folder lies beside the destination because rename cannot cross file systems. mkdtemp
  // replaces the X characters in the string itself, so the path is taken from it afterwards.
  std::string pattern = (to.parent_path() / ".copy-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return LastError();
  const fs::path work(pattern);
  const fs::path made = work / "new";
  const fs::path old = work / "old";

  // Until this has succeeded the destination is not touched.
  error = CopyItem(from, made);
  if (!error) {
    std::error_code missing;
    const bool replacing = fs::exists(fs::symlink_status(to, missing));
    // The existing item is set aside rather than deleted, so that it can be moved back if the next
    // rename fails.
    if (replacing) fs::rename(to, old, error);
    if (!error) {
      fs::rename(made, to, error);
      if (error && replacing) {
        std::error_code ignored;
        fs::rename(old, to, ignored);
      }
    }
  }
  std::error_code ignored;
  // Removes the replaced item or a partial copy along with the work folder. Its own error is
  // dropped, so the result speaks for the copy.
  fs::remove_all(work, ignored);
  return error;
}

std::error_code GetVolumeParameters(const fs::path& path, SVolumeParameters& outParameters) {
  std::error_code error;
  // The path must exist. Links are followed, so the answer is the volume where the target lies.
  const fs::path item = fs::canonical(path, error);
  if (error) return error;
  std::string best = "/";
  for (const std::string& point : MountPoints()) {
    // The longest matching mount point wins: with "/" and "/home" mounted, "/home/x" belongs to
    // "/home". The equality test covers a path that is itself a mount point, which IsInside does
    // not.
    if ((item.string() == point || IsInside(item, point)) && point.size() > best.size()) best = point;
  }
  return FillParameters(best, outParameters);
}

std::vector<SVolumeParameters> GetMountedVolumes() {
  std::vector<SVolumeParameters> volumes;
  for (const std::string& point : MountPoints()) {
    SVolumeParameters parameters;
    // Mount points that statvfs cannot describe are left out instead of failing the whole list.
    if (!FillParameters(point, parameters)) volumes.push_back(parameters);
  }
  return volumes;
}

}  // namespace KZ
