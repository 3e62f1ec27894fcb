#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "cipher/cipher.h"
#include "testing/cipher_texts.h"

namespace cipher {
namespace {

using testing::MixedText;

// One call of each public function that takes an alphabet, on an empty input
// and on one that reaches the last codes of a 32-character alphabet (and the
// codes past it, had the alphabet more).
struct Call {
  const char* what;
  std::function<void(std::u16string_view alphabet)> run;
};

const Call Calls[] = {
    {"EncodeToCodes", [](auto alphabet) { (void)EncodeToCodes(u"09'! z", alphabet); }},
    {"EncodeToCodes, empty text", [](auto alphabet) { (void)EncodeToCodes(u"", alphabet); }},
    {"DecodeFromCodes", [](auto alphabet) { (void)DecodeFromCodes("1111111110", alphabet); }},
    {"DecodeFromCodes, no codes", [](auto alphabet) { (void)DecodeFromCodes("", alphabet); }},
    {"EncryptText", [](auto alphabet) { (void)EncryptText(u"09'! z", alphabet); }},
    {"EncryptText, empty text", [](auto alphabet) { (void)EncryptText(u"", alphabet); }},
    {"EncryptText, text too long",
     [](auto alphabet) { (void)EncryptText(MixedText(MaxTextLength + 1), alphabet); }},
    {"DecryptText", [](auto alphabet) { (void)DecryptText(u"09'! z", alphabet); }},
    {"DecryptText, empty text", [](auto alphabet) { (void)DecryptText(u"", alphabet); }},
    {"DecryptText, text too long",
     [](auto alphabet) { (void)DecryptText(MixedText(MaxTextLength + 1), alphabet); }},
};

// A wrong alphabet is refused before anything is read, even when the text is
// too long as well.
TEST(Alphabet, OfAnyLengthButThirtyTwoIsRefusedByEveryFunction) {
  const std::u16string product(SymbolAlphabet);
  const std::u16string wrong_alphabets[] = {
      u"",
      product.substr(0, 31),
      product + u"-",
      product + u"0123456789",
  };
  for (const std::u16string& alphabet : wrong_alphabets) {
    const std::string rule = "the symbol alphabet must hold exactly 32 characters, not " +
                             std::to_string(alphabet.size());
    for (const Call& call : Calls) {
      try {
        call.run(alphabet);
        ADD_FAILURE() << call.what << " accepted an alphabet of " << alphabet.size();
      } catch (const std::invalid_argument& e) {
        EXPECT_EQ(e.what(), rule) << call.what;
      } catch (const std::exception& e) {
        ADD_FAILURE() << call.what << " threw another error: " << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace cipher
