// Feeds arbitrary UTF-16 texts to both commands and checks the laws that hold
// for every input. The input's bytes are read as little-endian code units, so
// lone surrogates, NULs and texts longer than the limit all occur.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cipher/cipher.h"
#include "testing/cipher_texts.h"

namespace {

using cipher::SymbolAlphabet;
using cipher::testing::OnlyAlphabet;

void Require(bool law) {
  if (!law) std::abort();
}

// Refused exactly above the limit, by TextTooLong and nothing else.
template <auto Command>
void RequireRefused(const std::u16string& text) {
  try {
    (void)Command(text, SymbolAlphabet);
  } catch (const cipher::TextTooLong& e) {
    Require(e.length() == text.size());
    return;
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

  if (text.size() > cipher::MaxTextLength) {
    RequireRefused<cipher::EncryptText>(text);
    RequireRefused<cipher::DecryptText>(text);
    return 0;
  }
  const std::u16string normalised = cipher::testing::Normalised(text);
  const std::u16string encrypted = cipher::EncryptText(text, SymbolAlphabet);
  const std::u16string decrypted = cipher::DecryptText(text, SymbolAlphabet);
  Require(encrypted.size() == text.size() && decrypted.size() == text.size());
  Require(OnlyAlphabet(encrypted) && OnlyAlphabet(decrypted));
  Require(cipher::DecryptText(encrypted, SymbolAlphabet) == normalised);
  Require(cipher::EncryptText(decrypted, SymbolAlphabet) == normalised);
  return 0;
}
