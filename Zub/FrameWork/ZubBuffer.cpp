/*
 * Derives a node's absolute position and name by walking the parent links up to the root, the node
 * whose GetParent returns null. Nothing is cached here, so a call follows the links as they are at
 * that moment. The monitor output and the resource manager come from the shared sBufferManager and
 * are null while it is null.
 */
#include "Zub/FrameWork/ZubBuffer.h"

#include <vector>

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubTextOut.h"

IZubBufferManager* CZubBuffer::sBufferManager = nullptr;

CZubBuffer* CZubBuffer::RootStruct() {
  CZubBuffer* node = this;
  while (CZubBuffer* parent = node->GetParent()) node = parent;
  return node;
}

const CZubBuffer* CZubBuffer::GetRootStruct() const {
  const CZubBuffer* node = this;
  while (const CZubBuffer* parent = node->GetParent()) node = parent;
  return node;
}

CZubAddressRange CZubBuffer::GetAbsoluteAddressRange() const {
  const CZubAddressRange own = GetAddressRange();
  UInt32 offset = 0;
  // Starts at the parent because own already holds this node's offset. A node at 10H-18H under a
  // parent beginning at 200H and a root beginning at 1000H comes out as 1210H-1218H.
  for (const CZubBuffer* node = GetParent(); node; node = node->GetParent()) {
    offset += node->GetAddressRange().GetBegin().GetValue();
  }
  return CZubAddressRange(own.GetBegin().GetValue() + offset, own.GetEnd().GetValue() + offset);
}

std::string CZubBuffer::GetAbsoluteName() const {
  std::vector<const CZubBuffer*> path;
  for (const CZubBuffer* node = this; node; node = node->GetParent()) path.push_back(node);
  std::string name;
  // The path was gathered from the node upwards, so it is read backwards to put the root's name
  // first.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (it != path.rbegin()) name += '.';
    name += (*it)->GetName();
  }
  return name;
}

void CZubBuffer::DumpAbsoluteName(CZubTextOut& out) const { out.Write("%s\n", GetAbsoluteName().c_str()); }

void CZubBuffer::Dump(CZubTextOut& out) const {
  const CZubAddressRange range = GetAbsoluteAddressRange();
  out.Write("%s, %08X-%08X\n", GetAbsoluteName().c_str(), static_cast<unsigned>(range.GetBegin().GetValue()),
            static_cast<unsigned>(range.GetEnd().GetValue()));
}

CZubTextOut* CZubBuffer::GetMonitorOut() { return sBufferManager ? sBufferManager->GetMonitorOut() : nullptr; }

IZubResourceManager* CZubBuffer::GetResourceManager() {
  return sBufferManager ? sBufferManager->GetResourceManager() : nullptr;
}
