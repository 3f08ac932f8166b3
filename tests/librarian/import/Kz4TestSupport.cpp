/*
 * Builds KZ-4 patch messages for the tests by walking CParameterAddress's own block table, so
 * addresses and block order follow that table instead of a second list kept here.
 */
#include "tests/librarian/import/Kz4TestSupport.h"

#include "Zub/FrameWork/ZubAddress.h"
#include "librarian/import/ParameterAddress.h"

namespace ImportTest {

Bytes Kz4Dt1(const Bytes& address, const Bytes& data, unsigned char device, unsigned char model) {
  Bytes body = address;
  body.insert(body.end(), data.begin(), data.end());
  // The sum covers address and data but not the header, so the two parts are passed separately.
  return DataSet({0xF0, 0x41, device, 0x00, 0x00, model, 0x12}, body);
}

Bytes Kz4AddressBytes(unsigned long address) { return CZubAddress(UInt32(address)).GetNibbledAddress(4); }

std::vector<Bytes> Kz4PatchMessages(const KZPL::CPatch& patch, int number) {
  using KZPL::CParameterAddress;
  std::vector<Bytes> messages;
  for (const auto& row : CParameterAddress::SubTypeTable()) {
    // A row with repeated blocks, such as the 8 assigns of 0x1501, gives one message per block.
    for (int sub = 0; sub < row.blockCount; ++sub) {
      const auto& block = patch.GetBlock(row.block + sub).GetBytes();
      const unsigned long address =
          CParameterAddress::GetAddress(CParameterAddress::kTypeUser, number, row.subType, sub);
      messages.push_back(Kz4Dt1(Kz4AddressBytes(address), block));
    }
  }
  return messages;
}

}  // namespace ImportTest
