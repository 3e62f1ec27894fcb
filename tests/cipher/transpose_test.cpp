#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "cipher/cipher.h"

namespace cipher {
namespace {

// Any characters pass through the transpositions, so letters show where each
// digit goes.
TEST(Transpose, WorkedExampleForTwoCharacters) {
  EXPECT_EQ(TransposeForEncrypt("abcdefghij"), "acegibdfhj");
  EXPECT_EQ(TransposeForDecrypt("abcdefghij"), "afbgchdiej");
}

TEST(Transpose, EmptyAndSingleGroupAreLeftAsTheyAre) {
  EXPECT_EQ(TransposeForEncrypt(""), "");
  EXPECT_EQ(TransposeForDecrypt(""), "");
  EXPECT_EQ(TransposeForEncrypt("10110"), "10110");
  EXPECT_EQ(TransposeForDecrypt("10110"), "10110");
}

// Output position 5(i-1)+r+1 of the encrypt direction takes input position
// i+rN; the decrypt direction is the reverse mapping. A single '1' moved
// through every position checks each mapping exactly.
TEST(Transpose, MovesEveryDigitWhereTheGridSays) {
  for (const std::size_t n : {2U, 3U, 7U, 64U}) {
    const std::size_t length = 5 * n;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t r = 0; r < 5; ++r) {
        std::string block_digit(length, '0');
        block_digit[i + r * n] = '1';
        EXPECT_EQ(TransposeForEncrypt(block_digit).find('1'), 5 * i + r) << "N=" << n;

        std::string group_digit(length, '0');
        group_digit[5 * i + r] = '1';
        EXPECT_EQ(TransposeForDecrypt(group_digit).find('1'), i + r * n) << "N=" << n;
      }
    }
  }
}

// The same mapping at every length up to the longest text. Position p of the
// input holds one byte of p, so two passes (low and high byte) name the source
// of every encrypted digit exactly; decrypting that result must then give the
// input back, which pins the decrypt direction down as the exact inverse.
TEST(Transpose, EveryLengthMovesEveryDigitWhereTheGridSays) {
  constexpr std::size_t Longest = 5 * MaxTextLength;
  static_assert(Longest < 1U << 16, "two bytes name every position");
  for (const unsigned shift : {0U, 8U}) {
    std::string marks(Longest, '\0');
    for (std::size_t p = 0; p < Longest; ++p) marks[p] = static_cast<char>(p >> shift);
    for (std::size_t n = 0; n <= MaxTextLength; ++n) {
      const std::string_view codes = std::string_view(marks).substr(0, 5 * n);
      const std::string encrypted = TransposeForEncrypt(codes);
      ASSERT_EQ(encrypted.size(), codes.size()) << "N=" << n;
      // Raw pointers keep this loop quick in the unoptimised sanitizer build.
      const char* in = codes.data();
      const char* out = encrypted.data();
      std::size_t misplaced = 0;
      for (std::size_t r = 0; r < 5; ++r) {
        for (std::size_t i = 0; i < n; ++i) misplaced += out[5 * i + r] != in[i + r * n];
      }
      ASSERT_EQ(misplaced, 0U) << "encrypt, N=" << n << ", byte shift " << shift;
      ASSERT_TRUE(TransposeForDecrypt(encrypted) == codes)
          << "decrypt, N=" << n << ", byte shift " << shift;
    }
  }
}

TEST(Transpose, DirectionsAreExactInversesAndKeepTheOnes) {
  std::mt19937 random(2026);
  std::vector<std::size_t> counts(301);
  std::iota(counts.begin(), counts.end(), 0);
  counts.push_back(MaxTextLength);
  for (const std::size_t n : counts) {
    std::string codes(5 * n, '0');
    for (char& digit : codes) digit = (random() & 1U) != 0 ? '1' : '0';
    const auto ones = std::count(codes.begin(), codes.end(), '1');

    const std::string encrypted = TransposeForEncrypt(codes);
    const std::string decrypted = TransposeForDecrypt(codes);
    EXPECT_EQ(std::count(encrypted.begin(), encrypted.end(), '1'), ones) << "N=" << n;
    EXPECT_EQ(std::count(decrypted.begin(), decrypted.end(), '1'), ones) << "N=" << n;
    EXPECT_EQ(TransposeForDecrypt(encrypted), codes) << "N=" << n;
    EXPECT_EQ(TransposeForEncrypt(decrypted), codes) << "N=" << n;
  }
}

}  // namespace
}  // namespace cipher
