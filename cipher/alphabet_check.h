// The check every public function that takes an alphabet makes before it
// reads one: the code tables have exactly AlphabetSize entries.
#pragma once

#include <cstddef>
#include <string_view>

#include "cipher/cipher.h"

namespace cipher {

// Throws the std::invalid_argument that names the rule; kept out of line so
// that the check costs one comparison where it is made.
[[noreturn]] void ThrowWrongAlphabetSize(std::size_t size);

inline void RequireAlphabetSize(std::u16string_view alphabet) {
  if (alphabet.size() != AlphabetSize) [[unlikely]]
    ThrowWrongAlphabetSize(alphabet.size());
}

}  // namespace cipher
