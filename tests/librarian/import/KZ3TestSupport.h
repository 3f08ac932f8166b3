// A fixture that converts KZ-3 dumps into the converter's image area.
#pragma once

#include <gtest/gtest.h>

#include "librarian/import/ConvertKZ3ToKZM.h"
#include "tests/librarian/import/ImportTestSupport.h"

namespace ImportTest {

class KZ3Fixture : public testing::Test {
 protected:
  using Bytes = ImportTest::Bytes;

  static Bytes Msg(int patch, int block, int parameter, const Bytes& data) {
    return Kz3Dt1(Kz3Address(patch, block, parameter), data);
  }
  // One dump of one track holding the messages.
  int Convert(const std::vector<Bytes>& messages) { return ConvertFile(SmfOfSysex({messages})); }
  int ConvertFile(const Bytes& file) {
    return KZPL::ConvertKZ3ToKZM(file.data(), file.size(), KZPL::dstPatches().data());
  }
  static int At(int n, int offset) { return KZPL::dstPatches()[static_cast<std::size_t>(880 * n + offset)]; }
  static int PairAt(int n, int offset) { return At(n, offset) * 128 + At(n, offset + 1); }
};

}  // namespace ImportTest
