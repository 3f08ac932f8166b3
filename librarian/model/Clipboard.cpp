/*
 * Empties the patch array on request and on destruction.
 */
#include "librarian/model/Clipboard.h"

CClipboard::~CClipboard() { Initialize(); }

void CClipboard::Initialize() { GetParameterArray()->Resize(0); }
