// The edit commands of the patch-list windows on their table: which command is which edit, whether the table
// offers it now, and what it does to the patch list and the selection.
#pragma once

#include <functional>

#include "Platform/Toolbox/MacTypes.h"

class CImageDocument;
class CParamTableView;

namespace TableEdits {

enum class EEdit { Undo, Cut, Copy, Delete, Insert, Replace, Exchange, SelectAll, None };

EEdit EditOf(CommandT command);
// Whether the table offers the edit now.
bool IsEnabled(EEdit edit, CParamTableView& table);
// Carries the edit out when the table offers it (a command can arrive while disabled). The document takes the
// undo; adjustCount runs right after the list operations that change the number of patches (Cut, Delete,
// Insert, Replace), so that the main window keeps its 200.
void Run(EEdit edit, CParamTableView& table, CImageDocument& document, const std::function<void()>& adjustCount);

}  // namespace TableEdits
