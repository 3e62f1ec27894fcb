// One EncryptText and one DecryptText on the longest mixed text, so that
// callgrind can count the instructions they cost.
#include "cipher/cipher.h"
#include "testing/cipher_texts.h"

int main() {
  const std::u16string text = cipher::testing::MixedText(cipher::MaxTextLength);
  const std::u16string encrypted = cipher::EncryptText(text, cipher::SymbolAlphabet);
  const std::u16string decrypted = cipher::DecryptText(encrypted, cipher::SymbolAlphabet);
  // Using the results keeps the calls from being optimised away.
  return decrypted.size() == text.size() ? 0 : 1;
}
