// The folder each kind of open and save dialog starts in: the file the user chose the last time, kept in
// the preference store under one section per kind of file.
#pragma once

#include "Platform/Toolbox/Files.h"

// Section tags (length-prefixed).
inline constexpr auto& kDefaultLocationDataFile = "Default Location Data File"_pstr;
inline constexpr auto& kDefaultLocationKZM = "Default Location KZM"_pstr;
inline constexpr auto& kDefaultLocationKZ3 = "Default Location KZ3"_pstr;
inline constexpr auto& kDefaultLocationKZ4P = "Default Location KZ4P"_pstr;
inline constexpr auto& kDefaultLocationSMF = "Default Location SMF"_pstr;

// Stores the specification under the tag, creating the section; false when it cannot be made.
bool SaveDefaultLocation(const FSSpec& spec, const unsigned char* tag);
// Fills the specification from the tag's section (the name cut to 63 characters); false, leaving it
// unchanged, when the section does not exist.
bool LoadDefaultLocation(FSSpec& spec, const unsigned char* tag);
