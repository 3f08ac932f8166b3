/*
 * Hands each control and dialog class to the registrar as a template argument, which is why every
 * class header is included here.
 */
#include "Platform/PowerPlant/UControlRegistry.h"

#include "Platform/PowerPlant/LCheckBox.h"
#include "Platform/PowerPlant/LDialogBox.h"
#include "Platform/PowerPlant/LEditText.h"
#include "Platform/PowerPlant/LPopupButton.h"
#include "Platform/PowerPlant/LProgressBar.h"
#include "Platform/PowerPlant/LPushButton.h"
#include "Platform/PowerPlant/LRadioButton.h"
#include "Platform/PowerPlant/LRadioGroupView.h"
#include "Platform/PowerPlant/LStaticText.h"
#include "Platform/PowerPlant/URegistrar.h"

// Call this before creating views from resources that hold these classes; a further class needs
// its own line here.
void UControlRegistry::RegisterClasses() {
  URegistrar::RegisterClass<LPushButton>();
  URegistrar::RegisterClass<LCheckBox>();
  URegistrar::RegisterClass<LRadioButton>();
  URegistrar::RegisterClass<LPopupButton>();
  URegistrar::RegisterClass<LProgressBar>();
  URegistrar::RegisterClass<LStaticText>();
  URegistrar::RegisterClass<LEditText>();
  URegistrar::RegisterClass<LRadioGroupView>();
  URegistrar::RegisterClass<LDialogBox>();
}
