// The font, size, style, justification and colour of a 'Txtr' text traits resource as the Control
// Manager's font style of a control; ID 0 (or a missing resource) gives the system font in its default size.
#pragma once

#include "Platform/WindowLayer/Controls.h"

ControlFontStyleRec ControlFontStyleFromTextTraits(ResIDT textTraitsID);
