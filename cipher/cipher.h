// The cipher core: a keyless scrambler for short texts.
//
// A text (UTF-16 code units, as a text box holds it) is turned into a code
// string of five binary digits per character through a 32-character symbol
// alphabet, the digits are permuted by a fixed transposition that depends only
// on the length, and the permuted digits are read back as characters. Anyone
// holding this code can undo it: it hides a text from a glance, not from a
// reader.
//
// Everything here is a pure function of its arguments; nothing is kept
// between calls.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cipher {

// The product's alphabet: capitals at codes 0 to 25, the space at 26, then
// . , ? ! and the apostrophe. Cipher texts depend on this order; changing it
// makes every text encrypted before unreadable.
inline constexpr std::u16string_view SymbolAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ .,?!'";

// The number of characters every alphabet passed to the functions below
// holds: one for each of the 32 five-digit codes.
inline constexpr std::size_t AlphabetSize = 32;
static_assert(SymbolAlphabet.size() == AlphabetSize);

// The longest text a command accepts: its code string of 5 * 6553 = 32765
// digits is the longest that fits a signed 16-bit count.
inline constexpr std::size_t MaxTextLength = 6553;

// The two failures of the functions below; both are thrown before any result
// is built.
//
// Every function that takes an alphabet throws std::invalid_argument when
// alphabet.size() != AlphabetSize, whatever the text, so a wrong alphabet is
// never read past its end. The message names the rule: "the symbol alphabet
// must hold exactly 32 characters, not 42". This is checked first: a text too
// long with a wrong alphabet gets std::invalid_argument. The product passes
// SymbolAlphabet, which never fails it.
//
// EncryptText and DecryptText throw TextTooLong when the text is longer than
// MaxTextLength.
class TextTooLong : public std::overflow_error {
 public:
  explicit TextTooLong(std::size_t length);

  // The length of the refused text, in UTF-16 code units.
  [[nodiscard]] std::size_t length() const noexcept { return length_; }

 private:
  std::size_t length_;
};

// Returns five digits '0'/'1' per character of `text`: the character's
// position in `alphabet`, most significant digit first. The letters a to z
// count as their capitals; the space and every character not in the alphabet
// get the space's code. Fails only on a wrong alphabet (std::invalid_argument).
//
//   EncodeToCodes(u"Ab", SymbolAlphabet) == "0000000001"
//   EncodeToCodes(u"\t", SymbolAlphabet) == "11010"
[[nodiscard]] std::string EncodeToCodes(std::u16string_view text, std::u16string_view alphabet);

// Returns one alphabet character per group of five digits of `codes`; a
// position holding '1' adds its weight (16, 8, 4, 2, 1), any other character
// adds nothing. `codes.size()` must be a multiple of five; throws
// std::invalid_argument on a wrong alphabet.
//
//   DecodeFromCodes("0000011111", SymbolAlphabet) == u"A'"
[[nodiscard]] std::u16string DecodeFromCodes(std::string_view codes, std::u16string_view alphabet);

// The encrypt direction of the transposition. With N = codes.size() / 5, the
// digits are read as five blocks of N and output group i is built from the
// i-th digit of every block. For N = 2: b1 b3 b5 b7 b9 b2 b4 b6 b8 b10.
// `codes.size()` must be a multiple of five; the inverse of
// TransposeForDecrypt.
[[nodiscard]] std::string TransposeForEncrypt(std::string_view codes);

// The decrypt direction: the first digits of all N groups, then all second
// digits, and so on. For N = 2: b1 b6 b2 b7 b3 b8 b4 b9 b5 b10.
// `codes.size()` must be a multiple of five; the inverse of
// TransposeForEncrypt.
[[nodiscard]] std::string TransposeForDecrypt(std::string_view codes);

// Encodes `text`, transposes the codes for encryption and decodes them: a text
// of the same length made only of alphabet characters. Throws
// std::invalid_argument on a wrong alphabet, then TextTooLong when
// text.size() > MaxTextLength, and nothing else.
//
//   EncryptText(u"BA", SymbolAlphabet) == u"EA"
[[nodiscard]] std::u16string EncryptText(std::u16string_view text, std::u16string_view alphabet);

// The same with the decrypt transposition; undoes EncryptText up to
// normalisation (capitals for a to z, the space for anything outside the
// alphabet). Throws std::invalid_argument on a wrong alphabet, then
// TextTooLong when text.size() > MaxTextLength, and nothing else.
//
//   DecryptText(u"EA", SymbolAlphabet) == u"BA"
[[nodiscard]] std::u16string DecryptText(std::u16string_view text, std::u16string_view alphabet);

}  // namespace cipher
