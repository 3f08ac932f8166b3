// What the application's open and save dialogs share around running a Navigation Services dialog: the class
// library's own pieces, so that both run their dialogs alike.
#pragma once

#include "Platform/PowerPlant/UDesktop.h"
#include "Platform/PowerPlant/UNavServicesDialogs.h"

// StDesktopDeactivator (UDesktop.h) keeps the application's windows inactive while the dialog is up.
using UNavServicesDialogs::NavDefaultLocation;
