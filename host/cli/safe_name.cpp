#include "host/cli/safe_name.h"

#include <algorithm>
#include <cctype>

namespace qpwhost {

size_t Utf8CharLength(std::string_view s) {
  const auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto more = [&](size_t n) {
    if (s.size() < n) {
      return false;
    }
    for (size_t i = 1; i < n; ++i) {
      if ((b(i) & 0xC0) != 0x80) {
        return false;
      }
    }
    return true;
  };
  if (s.empty()) {
    return 0;
  }
  const unsigned char c = b(0);
  if (c < 0x80) {
    return 1;
  }
  if (c >= 0xC2 && c <= 0xDF) {
    return more(2) ? 2 : 0;
  }
  if (c >= 0xE0 && c <= 0xEF && more(3)) {
    const bool overlong = c == 0xE0 && b(1) < 0xA0;
    const bool surrogate = c == 0xED && b(1) >= 0xA0;
    return overlong || surrogate ? 0 : 3;
  }
  if (c >= 0xF0 && c <= 0xF4 && more(4)) {
    const bool overlong = c == 0xF0 && b(1) < 0x90;
    const bool beyond = c == 0xF4 && b(1) >= 0x90;
    return overlong || beyond ? 0 : 4;
  }
  return 0;
}

namespace {

bool Unsafe(unsigned char c) {
  return c < 0x20 || c == 0x7F ||
         std::string_view(":*?\"<>|\\/").find(static_cast<char>(c)) != std::string_view::npos;
}

// Whether the part of the name before its first dot is a device name that
// Windows keeps for itself in every folder.
bool Reserved(std::string_view name) {
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') {
    base.pop_back();
  }
  for (char &c : base) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") {
    return true;
  }
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string SafeName(std::string_view name) {
  std::string safe;
  for (size_t i = 0; i < name.size();) {
    const size_t n = Utf8CharLength(name.substr(i));
    if (n == 0 || (n == 1 && Unsafe(static_cast<unsigned char>(name[i])))) {
      safe += '_';
      i += n == 0 ? 1 : n;
      continue;
    }
    if (safe.size() + n > kMaxSafeNameBytes) {
      break;
    }
    safe.append(name.substr(i, n));
    i += n;
  }
  if (safe.size() > kMaxSafeNameBytes) {
    safe.resize(kMaxSafeNameBytes);
  }
  if (safe.empty() || safe == "." || safe == "..") {
    return "_";
  }
  for (size_t i = safe.size(); i > 0 && (safe[i - 1] == '.' || safe[i - 1] == ' '); --i) {
    safe[i - 1] = '_';
  }
  if (Reserved(safe)) {
    safe.insert(std::min(safe.find('.'), safe.size()), "_");
  }
  return safe;
}

std::string_view WithoutExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace qpwhost
