/*
 * Both accessors ignore the type and give the one member array.
 */
#include "librarian/model/Data.h"

CConcreteParameterArray<CPatch>* CData::GetParameterArray(int /*type*/) { return &mArray; }

const CConcreteParameterArray<CPatch>* CData::GetParameterArray(int /*type*/) const { return &mArray; }
