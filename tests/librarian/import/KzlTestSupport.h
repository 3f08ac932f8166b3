// ".kzl" files built with the record encoder, and a catcher of the messages the readers queue.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "librarian/import/Patch.h"
#include "tests/librarian/import/ImportTestSupport.h"
#include "tests/librarian/model/MessageCatcher.h"

namespace ImportTest {

using ModelTest::CMessageCatcher;

inline const char kSignatureKZM[] = "KZMLibrarianFile0000KZM         ";
inline const char kSignatureKZ4[] = "KZMLibrarianFile0000KZ4         ";

// The 160-byte header: the 32-byte signature and the count of parameter type 0.
Bytes KzlHeader(const std::string& signature, unsigned long count);
// A record: its 4-byte length and the body.
Bytes KzlRecord(const Bytes& body);
// The body the encoder writes for a patch.
Bytes KzlBody(const KZPL::CPatch& patch);
// A whole file of the patches' records.
Bytes KzlFile(const std::string& signature, const std::vector<const KZPL::CPatch*>& patches);
Bytes Be32(unsigned long value);

}  // namespace ImportTest
