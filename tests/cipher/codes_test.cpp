/*
 * Checks the conversion between text and strings of '0' and '1' in which a character takes five
 * digits, the binary form of its position in the alphabet. The alphabet is first tested for what
 * the expected codes rest on, such as A to Z at 0 to 25. Both directions then run over its
 * characters and over tables of special cases, and last over two other alphabets, so a conversion
 * tied to SymbolAlphabet fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "cipher/cipher.h"

namespace cipher {
namespace {

constexpr std::string_view SpaceCode = "11010";  // the space sits at code 26

std::string Binary(std::size_t code) {
  std::string digits;
  // The weights run 16, 8, 4, 2, 1, highest bit first: code 26 is 16 + 8 + 2 and gives 11010.
  for (int weight = 16; weight > 0; weight /= 2) digits += (code & weight) != 0 ? '1' : '0';
  return digits;
}

TEST(SymbolAlphabet, HoldsThirtyTwoDistinctCharactersWithCapitalsAndSpace) {
  ASSERT_EQ(SymbolAlphabet.size(), 32U);
  for (std::size_t i = 0; i < SymbolAlphabet.size(); ++i) {
    // find() gives the first place a character stands, so a repeated one yields an index below i
    // and fails.
    EXPECT_EQ(SymbolAlphabet.find(SymbolAlphabet[i]), i) << "repeated at " << i;
    EXPECT_FALSE(SymbolAlphabet[i] >= u'a' && SymbolAlphabet[i] <= u'z');
  }
  for (char16_t c = u'A'; c <= u'Z'; ++c) EXPECT_EQ(SymbolAlphabet.find(c), std::size_t(c - u'A'));
  EXPECT_EQ(SymbolAlphabet.find(u' '), 26U);
}

TEST(EncodeToCodes, EveryAlphabetCharacterIsItsPositionInBinaryAndDecodesBack) {
  for (std::size_t code = 0; code < SymbolAlphabet.size(); ++code) {
    const std::u16string_view c = SymbolAlphabet.substr(code, 1);
    const std::string digits = EncodeToCodes(c, SymbolAlphabet);
    EXPECT_EQ(digits, Binary(code)) << "code " << code;
    EXPECT_EQ(DecodeFromCodes(digits, SymbolAlphabet), c) << "code " << code;
  }
}

TEST(EncodeToCodes, FoldsLowercaseAndTurnsEverythingElseIntoTheSpaceCode) {
  const std::string space(SpaceCode);
  const struct {
    const char* what;
    // The NUL case passes its length of 1, since a view made from the pointer alone would end at
    // the NUL and be empty.
    std::u16string_view text;
    std::string codes;
  } cases[] = {
      {"empty text", u"", ""},
      {"first code", u"A", "00000"},
      {"last code", u"'", "11111"},
      {"q and Q agree", u"qQ", "1000010000"},
      {"a and z fold", u"az", "0000011001"},
      {"space", u" ", space},
      {"CR LF is two spaces", u"A\r\nB", "00000" + space + space + "00001"},
      {"digit and tab", u"7\t", space + space},
      {"accented letter", u"\u00e9", space},
      {"letter just past z", u"{", space},
      {"letter just before a", u"`", space},
      {"surrogate pair counts twice", u"\U0001F600", space + space},
      {"lone surrogate", std::u16string_view(u"\xDC00", 1), space},
      {"NUL", std::u16string_view(u"\0", 1), space},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeToCodes(c.text, SymbolAlphabet), c.codes) << c.what;
}

// In "1x1y1" the ones weigh 16, 4 and 1, and 21 is the position of V.
TEST(DecodeFromCodes, SumsTheWeightsOfOnesAndIgnoresAnyOtherDigit) {
  const struct {
    const char* what;
    std::string_view codes;
    std::u16string_view text;
  } cases[] = {
      {"empty string", "", u""},
      {"five zeros", "00000", u"A"},
      {"five ones", "11111", u"'"},
      {"groups in order", "000011101011111", u"B '"},
      {"foreign digits add nothing", "1x1y1", u"V"},
      {"a '2' is not a '1'", "22222", u"A"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeFromCodes(c.codes, SymbolAlphabet), c.text) << c.what;
}

// The conversions take the alphabet they are given; a reordered one gives
// other codes, and a character beyond ASCII in it is found too.
TEST(Conversions, FollowTheAlphabetPassedIn) {
  // Here A is at 31 and the space at 5, so the tab becomes 00101 and not 11010.
  const std::u16string_view reversed = u"'!?,. ZYXWVUTSRQPONMLKJIHGFEDCBA";
  EXPECT_EQ(EncodeToCodes(u"'a\t", reversed),
            "00000"
            "11111"
            "00101");
  EXPECT_EQ(DecodeFromCodes("0000011111", reversed), u"'A");

  const std::u16string_view wide = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ \u00e9\u00df\u20ac!'";
  EXPECT_EQ(EncodeToCodes(u"\u00e9\u20ac\u00e8", wide),
            "11011"
            "11101"
            "11010");
}

}  // namespace
}  // namespace cipher
