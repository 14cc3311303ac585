// File names made from the names of input files, safe on every file system
// a tree of outputs may be copied to: no character that Windows, macOS or a
// network share refuses, no reserved device name, no name a shell or a
// listing mistakes for something else.
#pragma once

#include <string>
#include <string_view>

namespace qpwhost {

// The most bytes of a name made safe: room below the 255 bytes (or UTF-16
// units) every file system allows, for a "-NN" suffix and the files in it.
constexpr size_t kMaxSafeNameBytes = 120;

// One path component made safe: control characters, the characters
// : * ? " < > | \ and / and bytes that are no UTF-8 become "_"; trailing dots
// and spaces become "_"; a reserved device name (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, with any extension, in any case) gets "_" after its first part; "",
// "." and ".." become "_"; longer names are cut to kMaxSafeNameBytes at a
// character's start. A name that is safe already is kept as it stands.
std::string SafeName(std::string_view name);

// The length in bytes of the UTF-8 character at the start of `s`, or 0 when
// none starts there (a stray byte, an overlong form, a surrogate, a code
// point past U+10FFFF, or `s` empty).
size_t Utf8CharLength(std::string_view s);

// The name without its extension: up to its last dot, unless that dot is its
// first character ("sales.wb2" -> "sales", ".hidden" -> ".hidden").
std::string_view WithoutExtension(std::string_view name);

}  // namespace qpwhost
