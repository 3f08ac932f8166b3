// Registers the class library's controls and dialog classes with the class registrar, so that view
// resources can hold them: LPushButton 'push', LCheckBox 'cbox', LRadioButton 'rdbt', LPopupButton 'popb',
// LProgressBar 'pbar', LStaticText 'stxt', LEditText 'etxt', LRadioGroupView 'rgpv', LDialogBox 'dlog'.
#pragma once

class UControlRegistry {
 public:
  static void RegisterClasses();
};
