// The two commands: encode, transpose, decode.
#include <string>

#include "cipher/alphabet_check.h"
#include "cipher/cipher.h"

namespace cipher {
namespace {

std::string OverflowMessage(std::size_t length) {
  return "overflow: the text has " + std::to_string(length) + " characters; at most " +
         std::to_string(MaxTextLength) + " can be processed";
}

// The alphabet and then the limit are checked before any code string exists, so
// a refused call costs nothing and leaves nothing behind.
template <std::string (*Transpose)(std::string_view)>
std::u16string RunCommand(std::u16string_view text, std::u16string_view alphabet) {
  RequireAlphabetSize(alphabet);
  if (text.size() > MaxTextLength) throw TextTooLong(text.size());
  return DecodeFromCodes(Transpose(EncodeToCodes(text, alphabet)), alphabet);
}

}  // namespace

TextTooLong::TextTooLong(std::size_t length)
    : std::overflow_error(OverflowMessage(length)), length_(length) {}

std::u16string EncryptText(std::u16string_view text, std::u16string_view alphabet) {
  return RunCommand<TransposeForEncrypt>(text, alphabet);
}

std::u16string DecryptText(std::u16string_view text, std::u16string_view alphabet) {
  return RunCommand<TransposeForDecrypt>(text, alphabet);
}

}  // namespace cipher
