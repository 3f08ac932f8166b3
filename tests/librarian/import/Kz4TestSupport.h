// KZ-4 patch files: the DT1 data sets of the older models that carry whole patches.
#pragma once

#include <vector>

#include "librarian/import/Patch.h"
#include "tests/librarian/import/ImportTestSupport.h"

namespace ImportTest {

// A DT1 message of the older models: F0 41 device, model 00 00 0B, 12, four address bytes, data, sum, F7.
Bytes Kz4Dt1(const Bytes& address, const Bytes& data, unsigned char device = 0x10, unsigned char model = 0x0B);
// The four 7-bit digits of an address.
Bytes Kz4AddressBytes(unsigned long address);
// The DT1 messages that carry a whole patch as user patch number, one per block.
std::vector<Bytes> Kz4PatchMessages(const KZPL::CPatch& patch, int number);

}  // namespace ImportTest
