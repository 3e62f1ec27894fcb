// Conversions between texts and code strings.
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>

#include "cipher/alphabet_check.h"
#include "cipher/cipher.h"

namespace cipher {
namespace {

constexpr std::size_t DigitsPerCode = 5;

// The five digits of every code, most significant first, so that encoding a
// character is one table look-up and one copy.
constexpr auto CodeDigits = [] {
  std::array<std::array<char, DigitsPerCode>, AlphabetSize> digits{};
  for (std::size_t code = 0; code < digits.size(); ++code) {
    for (std::size_t bit = 0; bit < DigitsPerCode; ++bit) {
      digits[code][bit] = ((code >> (DigitsPerCode - 1 - bit)) & 1U) != 0 ? '1' : '0';
    }
  }
  return digits;
}();

// Maps a character to its code under one alphabet. Characters below 128 are
// looked up in a table; any other is searched in the alphabet, which only
// happens when the alphabet itself holds such a character.
class CodeTable {
 public:
  explicit CodeTable(std::u16string_view alphabet) : alphabet_(alphabet) {
    const std::size_t space = alphabet.find(u' ');
    space_code_ = space == std::u16string_view::npos ? 0 : static_cast<std::uint8_t>(space);
    ascii_.fill(space_code_);
    // Walk backwards so that the first position of a repeated character wins.
    for (std::size_t code = alphabet.size(); code-- > 0;) {
      const char16_t c = alphabet[code];
      if (c < ascii_.size()) {
        ascii_[c] = static_cast<std::uint8_t>(code);
      } else {
        has_wide_ = true;
      }
    }
    // Folding a to z onto A to Z happens before the look-up.
    for (char16_t c = u'a'; c <= u'z'; ++c) ascii_[c] = ascii_[c - (u'a' - u'A')];
  }

  [[nodiscard]] std::uint8_t CodeOf(char16_t c) const {
    if (c < ascii_.size()) return ascii_[c];
    if (!has_wide_) return space_code_;
    const std::size_t code = alphabet_.find(c);
    return code == std::u16string_view::npos ? space_code_ : static_cast<std::uint8_t>(code);
  }

 private:
  std::u16string_view alphabet_;
  std::array<std::uint8_t, 128> ascii_{};
  std::uint8_t space_code_ = 0;
  bool has_wide_ = false;
};

}  // namespace

void ThrowWrongAlphabetSize(std::size_t size) {
  throw std::invalid_argument("the symbol alphabet must hold exactly " +
                              std::to_string(AlphabetSize) + " characters, not " +
                              std::to_string(size));
}

std::string EncodeToCodes(std::u16string_view text, std::u16string_view alphabet) {
  RequireAlphabetSize(alphabet);
  const CodeTable table(alphabet);
  std::string codes(text.size() * DigitsPerCode, '0');
  char* out = codes.data();
  for (const char16_t c : text) {
    std::memcpy(out, CodeDigits[table.CodeOf(c)].data(), DigitsPerCode);
    out += DigitsPerCode;
  }
  return codes;
}

std::u16string DecodeFromCodes(std::string_view codes, std::u16string_view alphabet) {
  RequireAlphabetSize(alphabet);
  assert(codes.size() % DigitsPerCode == 0);
  std::u16string text(codes.size() / DigitsPerCode, u' ');
  const char* group = codes.data();
  for (char16_t& c : text) {
    const unsigned code = (group[0] == '1' ? 16U : 0U) | (group[1] == '1' ? 8U : 0U) |
                          (group[2] == '1' ? 4U : 0U) | (group[3] == '1' ? 2U : 0U) |
                          (group[4] == '1' ? 1U : 0U);
    c = alphabet[code];
    group += DigitsPerCode;
  }
  return text;
}

}  // namespace cipher
