/*
 * Monitor text is accepted and dropped, so callers need no check.
 */
#include "Zub/Mac/MacMonitorOut.h"

void CMacMonitorOut::DoWrite(const std::string& /*text*/) {}
