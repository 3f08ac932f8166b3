// What the tests of transfers with the emulated unit share, whether they start them from the table or from
// the program's windows: the confirmations switched off, the patches the unit was asked for, and a click on
// the progress dialog's Cancel button at a time of the clock.
#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/LPane.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/Toolbox/EventLoop.h"
#include "Platform/Toolbox/Events.h"
#include "Zub/Mac/MacProgressBar.h"
#include "tests/e2e/EndToEndSetup.h"
#include "tools/emulated_unit/EmulatedUnit.h"
#include "tools/emulated_unit/UnitMemory.h"

namespace TransferTest {

// The four transfer confirmations are not asked (their check boxes were set before).
inline void DontAsk() {
  static const unsigned char* const kKeys[] = {
      "Enable Read"_pstr,
      "Enable Write"_pstr,
      "Enable TemporaryRead"_pstr,
      "Enable TemporaryWrite"_pstr,
  };
  UPreference::SeekTag("Warning Settings"_pstr, true);
  for (const unsigned char* key : kKeys) UPreference::SetParamValue(key, 0, 0);
}

// The user patches the unit was asked for, in order.
inline std::vector<int> RequestedPatches(const KZTool::CEmulatedUnit& unit) {
  std::vector<int> patches;
  for (const auto& message : unit.Received(KZTool::EMessageKind::Rq1)) {
    const auto parsed = KZTool::ParseMavrel(message.bytes);
    if (parsed) {
      patches.push_back(int((parsed->address - KZTool::CUnitMemory::kUserBase) / KZTool::CUnitMemory::kUserStride));
    }
  }
  return patches;
}

// The data sets the unit has received, once there are at least `count` (the unit takes them on a thread of its
// own, a moment after a write has sent them), or after 10 seconds.
inline std::vector<EndToEnd::SDataSet> WaitForDataSets(const KZTool::CEmulatedUnit& unit, std::size_t count) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (unit.Received(KZTool::EMessageKind::Dt1).size() < count && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return EndToEnd::DataSets(unit.Received(KZTool::EMessageKind::Dt1));
}

// The progress of a transfer in the real progress dialog, whose Cancel button is clicked once a condition holds
// (looked at every 50 ms of the clock): a state of the transfer, never a time, which a loaded machine would miss.
class StClickCancelAt {
 public:
  StClickCancelAt(CMacProgressBar& progress, std::function<bool()> condition)
      : mProgress(progress), mCondition(std::move(condition)) {
    InstallEventLoopTimer(GetMainEventLoop(), 0.05, 0.05, &Fire, this, &mTimer);
  }
  ~StClickCancelAt() { RemoveEventLoopTimer(mTimer); }
  StClickCancelAt(const StClickCancelAt&) = delete;
  StClickCancelAt& operator=(const StClickCancelAt&) = delete;
  bool Clicked() const { return mClicked; }

 private:
  static void Fire(EventLoopTimerRef, void* userData) {
    auto* self = static_cast<StClickCancelAt*>(userData);
    LWindow* dialog = self->mProgress.GetDialogWindow();
    if (self->mClicked || dialog == nullptr || (self->mCondition && !self->mCondition())) return;
    if (LPane* cancel = dialog->FindPaneByID(3)) {
      Rect frame;
      cancel->CalcPortFrameRect(frame);
      Point where{SInt16((frame.top + frame.bottom) / 2), SInt16((frame.left + frame.right) / 2)};
      cancel->PortToGlobalPoint(where);
      PostMouseEvent(kEventMouseDown, where, 0);
      PostMouseEvent(kEventMouseUp, where, 0);
      self->mClicked = true;
    }
  }
  CMacProgressBar& mProgress;
  std::function<bool()> mCondition;
  EventLoopTimerRef mTimer = nullptr;
  bool mClicked = false;
};

}  // namespace TransferTest
