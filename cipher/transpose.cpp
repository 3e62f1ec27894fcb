// The two directions of the bit transposition. Seen as a grid of N rows (one
// per character) and five columns (one per digit), decrypting reads the grid
// column by column and encrypting writes it back row by row.
#include <cassert>

#include "cipher/cipher.h"

namespace cipher {

std::string TransposeForEncrypt(std::string_view codes) {
  assert(codes.size() % 5 == 0);
  const std::size_t n = codes.size() / 5;
  const char* block = codes.data();
  std::string out(codes.size(), '0');
  char* group = out.data();
  for (std::size_t i = 0; i < n; ++i, group += 5) {
    group[0] = block[i];
    group[1] = block[i + n];
    group[2] = block[i + 2 * n];
    group[3] = block[i + 3 * n];
    group[4] = block[i + 4 * n];
  }
  return out;
}

std::string TransposeForDecrypt(std::string_view codes) {
  assert(codes.size() % 5 == 0);
  const std::size_t n = codes.size() / 5;
  const char* group = codes.data();
  std::string out(codes.size(), '0');
  char* block = out.data();
  for (std::size_t j = 0; j < n; ++j, group += 5) {
    block[j] = group[0];
    block[j + n] = group[1];
    block[j + 2 * n] = group[2];
    block[j + 3 * n] = group[3];
    block[j + 4 * n] = group[4];
  }
  return out;
}

}  // namespace cipher
