// The folder each kind of open and save dialog starts in: the file the user chose the last time, kept in
// the preference store under one section per kind of file.
#pragma once

#include "Platform/Toolbox/Files.h"

// Section tags (length-prefixed).
inline constexpr unsigned char kDefaultLocationDataFile[] = "\x1A"
                                                            "Default Location Data File";
inline constexpr unsigned char kDefaultLocationKZM[] = "\x14"
                                                       "Default Location KZM";
inline constexpr unsigned char kDefaultLocationKZ3[] = "\x14"
                                                       "Default Location KZ3";
inline constexpr unsigned char kDefaultLocationKZ4P[] = "\x15"
                                                        "Default Location KZ4P";
inline constexpr unsigned char kDefaultLocationSMF[] = "\x14"
                                                       "Default Location SMF";

// Stores the specification under the tag, creating the section; false when it cannot be made.
bool SaveDefaultLocation(const FSSpec& spec, const unsigned char* tag);
// Fills the specification from the tag's section (the name cut to 63 characters); false, leaving it
// unchanged, when the section does not exist.
bool LoadDefaultLocation(FSSpec& spec, const unsigned char* tag);
