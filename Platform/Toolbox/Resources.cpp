// The Resource Manager: the compiled resource files of the bundle as one resource file.
#include "Platform/Toolbox/Resources.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "Platform/Toolbox/ResourcesFile.h"
#include "Platform/Toolbox/ResourcesInternal.h"

namespace fs = std::filesystem;

namespace {

using Key = std::pair<ResType, ResIDT>;

// What the Resource Manager knows between calls. A block is in handles exactly while it is marked
// isResource: Load sets both, and ForgetResourceHandle undoes both. The index holds positions
// rather than pointers because entries may move in memory while the vector grows.
struct SResourceState {
  bool loaded = false;
  // True once at least one file was read without error; it decides between resNotFound and
  // resFNotFound.
  bool anyFile = false;
  std::vector<SResourceEntry> entries;
  // The first entry of each type and ID in the chain: localised files come first.
  std::map<Key, std::size_t> index;
  std::map<Key, SHandleBlock*> handles;
  OSErr error = noErr;
};

// Never destroyed, so that handles released by other objects at exit still find it.
SResourceState& State() {
  static SResourceState* state = new SResourceState;
  return *state;
}

OSErr SetResError(OSErr error) { return State().error = error; }

std::vector<fs::path> ResourceFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".rsrc" && it->is_regular_file(error)) files.push_back(it->path());
  }
  // Directory order is unspecified. Sorting makes it predictable which file wins when two in one
  // folder hold the same type and ID.
  std::sort(files.begin(), files.end());
  return files;
}

SResourceState& Loaded() {
  SResourceState& state = State();
  if (state.loaded) return state;
  // Set before anything is read, so a missing bundle is not searched for again on each call;
  // ForgetLoadedResources clears it.
  state.loaded = true;
  const std::string bundle = GetMainBundlePath();
  if (bundle.empty()) return state;
  const fs::path resources = fs::path(bundle) / "Resources";
  std::vector<fs::path> files = ResourceFilesIn(resources / (GetBundleLocalization() + ".lproj"));
  for (const fs::path& shared : ResourceFilesIn(resources)) files.push_back(shared);
  for (const fs::path& file : files) {
    std::vector<SResourceEntry> entries;
    // A file that cannot be read or parsed is left out as a whole, and the others still count.
    if (ReadResourceFile(file.string(), entries) != noErr) continue;
    state.anyFile = true;
    for (SResourceEntry& entry : entries) {
      // try_emplace keeps an existing key, so the first file wins. The position is taken before
      // the push_back below, when size() is still the place the entry will get. A later duplicate
      // is stored, but the index never leads to it.
      state.index.try_emplace(Key{entry.type, entry.id}, state.entries.size());
      state.entries.push_back(std::move(entry));
    }
  }
  return state;
}

// Sets ResError whether or not the resource is found. The pointer stays good until
// ForgetLoadedResources drops the entries.
const SResourceEntry* Find(ResType type, ResIDT id) {
  SResourceState& state = Loaded();
  const auto it = state.index.find(Key{type, id});
  if (it == state.index.end()) {
    SetResError(state.anyFile ? OSErr{resNotFound} : OSErr{resFNotFound});
    return nullptr;
  }
  SetResError(noErr);
  return &state.entries[it->second];
}

Handle Load(ResType type, ResIDT id) {
  const SResourceEntry* entry = Find(type, id);
  if (!entry) return nullptr;
  SResourceState& state = State();
  if (const auto it = state.handles.find(Key{type, id}); it != state.handles.end()) {
    SetResError(noErr);
    // A handle is the address of its block's data field, so the same block gives the same handle
    // again.
    return &it->second->data;
  }
  const Handle h = NewHandle(static_cast<Size>(entry->data.size()));
  if (!h) {
    SetResError(memFullErr);
    return nullptr;
  }
  // An empty resource still gets a handle, but there is nothing to copy and data() may be null.
  if (!entry->data.empty()) std::memcpy(*h, entry->data.data(), entry->data.size());
  SHandleBlock* block = HandleBlockOf(h);
  // These marks let ResourceBlockOf recognise the handle later and let ForgetResourceHandle find
  // its key.
  block->isResource = true;
  block->type = type;
  block->id = id;
  state.handles.emplace(Key{type, id}, block);
  SetResError(noErr);
  return h;
}

// The sorted IDs of one type.
std::vector<ResIDT> IdsOf(ResType type) {
  // The index is ordered by type and then by ID, so the IDs come out ascending without a sort, and
  // an ID found in several files appears once.
  std::vector<ResIDT> ids;
  for (const auto& [key, position] : Loaded().index) {
    if (key.first == type) ids.push_back(key.second);
  }
  return ids;
}

SHandleBlock* ResourceBlockOf(Handle h) {
  SHandleBlock* block = HandleBlockOf(h);
  if (!block || !block->isResource) {
    SetResError(resNotFound);
    return nullptr;
  }
  return block;
}

}  // namespace

// Reads the key from the block, so it must run before the block is freed.
void ForgetResourceHandle(SHandleBlock* block) {
  State().handles.erase(Key{block->type, block->id});
  block->isResource = false;
}

// Frees only the handles still listed; detached ones have left the map and stay valid. The fresh
// state also resets ResError and makes the next lookup read the files again.
void ForgetLoadedResources() {
  SResourceState& state = State();
  for (auto& [key, block] : state.handles) FreeHandleBlock(block);
  state = SResourceState{};
}

Handle GetResource(ResType theType, ResIDT theID) { return Load(theType, theID); }

Handle Get1Resource(ResType theType, ResIDT theID) { return Load(theType, theID); }

Handle Get1IndResource(ResType theType, SInt16 index) {
  const std::vector<ResIDT> ids = IdsOf(theType);
  if (index < 1 || static_cast<std::size_t>(index) > ids.size()) {
    SetResError(resNotFound);
    return nullptr;
  }
  // With IDs 128, 130 and 200, index 2 loads 130.
  return Load(theType, ids[static_cast<std::size_t>(index) - 1]);
}

void GetIndString(Str255 theString, ResIDT strListID, SInt16 index) {
  theString[0] = 0;
  const SResourceEntry* entry = Find(FourCC("STR#"), strListID);
  if (!entry) return;
  const std::vector<char>& data = entry->data;
  // Through unsigned char, because a plain char of 80H or more could turn negative and spoil
  // counts and lengths.
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(data[at]); };
  // A list shorter than its count gives empty strings for the missing ones.
  SetResError(resNotFound);
  if (data.size() < 2) return;
  const int count = (byte(0) << 8) | byte(1);
  if (index < 1 || index > count) return;
  // The strings follow the two-byte count, each with a length byte in front. For the data 00 02,
  // 02 'A' 'B', 01 'C', index 2 moves from 2 to 2 + 1 + 2 = 5.
  std::size_t at = 2;
  for (int i = 1; i < index; ++i) {
    if (at >= data.size()) return;
    at += 1 + byte(at);
  }
  // The whole string must lie within the data. In that example 5 + 1 + 1 = 7 equals the size, so
  // it just fits.
  if (at >= data.size() || at + 1 + byte(at) > data.size()) return;
  std::memcpy(theString, data.data() + at, 1 + byte(at));
  SetResError(noErr);
}

void ReleaseResource(Handle theResource) {
  SHandleBlock* block = ResourceBlockOf(theResource);
  if (!block) return;
  ForgetResourceHandle(block);
  FreeHandleBlock(block);
  SetResError(noErr);
}

void DetachResource(Handle theResource) {
  SHandleBlock* block = ResourceBlockOf(theResource);
  if (!block) return;
  // The block itself is not freed; it only leaves the map, so the next Load makes a new copy.
  ForgetResourceHandle(block);
  SetResError(noErr);
}

long GetResourceSizeOnDisk(Handle theResource) {
  const SHandleBlock* block = ResourceBlockOf(theResource);
  if (!block) return -1;
  const SResourceEntry* entry = Find(block->type, block->id);
  if (!entry) return -1;
  SetResError(noErr);
  // The size comes from the file's entry, not from the handle, so resizing the handle does not
  // change it.
  return static_cast<long>(entry->data.size());
}

long GetMaxResourceSize(Handle theResource) { return GetResourceSizeOnDisk(theResource); }

void GetResInfo(Handle theResource, ResIDT* theID, ResType* theType, Str255 name) {
  const SHandleBlock* block = ResourceBlockOf(theResource);
  if (!block) return;
  if (theID) *theID = block->id;
  if (theType) *theType = block->type;
  if (name) {
    const SResourceEntry* entry = Find(block->type, block->id);
    // A Str255 holds at most 255 characters after its length byte; a longer name is cut.
    const std::size_t length = entry ? std::min<std::size_t>(entry->name.size(), 255) : 0;
    name[0] = static_cast<unsigned char>(length);
    if (length) std::memcpy(name + 1, entry->name.data(), length);
  }
  SetResError(noErr);
}

SInt16 Count1Resources(ResType theType) {
  SetResError(noErr);
  return static_cast<SInt16>(IdsOf(theType).size());
}

SInt16 CountResources(ResType theType) { return Count1Resources(theType); }

SInt16 Count1Types() {
  std::vector<ResType> types;
  for (const auto& [key, position] : Loaded().index) {
    // Keys of one type are neighbours in the ordered index, so comparing with the last type found
    // is enough.
    if (types.empty() || types.back() != key.first) types.push_back(key.first);
  }
  SetResError(noErr);
  return static_cast<SInt16>(types.size());
}

OSErr ResError() { return State().error; }
