#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "cipher/cipher.h"
#include "testing/cipher_texts.h"

namespace cipher {
namespace {

using testing::MixedText;
using testing::Normalised;
using testing::OnlyAlphabet;

TEST(Commands, AttackAtDawnComesBackInCapitals) {
  const std::u16string encrypted = EncryptText(u"attack at dawn", SymbolAlphabet);
  EXPECT_EQ(encrypted, u"MCGGDUDBQYRDOR");
  EXPECT_EQ(DecryptText(encrypted, SymbolAlphabet), u"ATTACK AT DAWN");
}

TEST(Commands, HandCheckedResults) {
  // "BA" is 00001 00000; encrypting reads b1 b3 b5 b7 b9 = 00100 (E), then
  // b2 b4 b6 b8 b10 = 00000 (A).
  EXPECT_EQ(EncryptText(u"BA", SymbolAlphabet), u"EA");
  EXPECT_EQ(DecryptText(u"EA", SymbolAlphabet), u"BA");
  EXPECT_EQ(EncryptText(u"", SymbolAlphabet), u"");
  EXPECT_EQ(DecryptText(u"", SymbolAlphabet), u"");
}

TEST(Commands, OneCharacterIsOnlyNormalised) {
  for (const std::u16string_view c : {u"q", u"Q", u"'", u" ", u"\t", u"\u00e9"}) {
    EXPECT_EQ(EncryptText(c, SymbolAlphabet), Normalised(c));
    EXPECT_EQ(DecryptText(c, SymbolAlphabet), Normalised(c));
  }
}

// Either command followed by the other gives the normalised text back; every
// result has the input's length and only alphabet characters.
TEST(Commands, RoundTripsGiveTheNormalisedText) {
  const std::u16string texts[] = {
      u"The Text",
      u"lowercase only",
      u"Digits 0123456789 and\ttabs",
      u"two lines\r\njoined by CR LF",
      u"\u00e9t\u00e9 \u00e0 Z\u00fcrich, na\u00efve?",
      u"emoji \U0001F600 take two",
      u"lone \xD800 and \xDFFF surrogates",
      u".,?!' ",
      MixedText(997),
      MixedText(MaxTextLength),
  };
  for (const std::u16string& text : texts) {
    const std::u16string encrypted = EncryptText(text, SymbolAlphabet);
    const std::u16string decrypted = DecryptText(text, SymbolAlphabet);
    for (const std::u16string& result : {encrypted, decrypted}) {
      EXPECT_EQ(result.size(), text.size());
      EXPECT_TRUE(OnlyAlphabet(result));
    }
    EXPECT_EQ(DecryptText(encrypted, SymbolAlphabet), Normalised(text));
    EXPECT_EQ(EncryptText(decrypted, SymbolAlphabet), Normalised(text));
  }
}

// The same laws at every 37th length up to the limit, so a command that goes
// wrong for a stretch of 37 or more lengths fails here; the transposition on
// its own is checked at every length in transpose_test.cpp.
TEST(Commands, RoundTripsHoldAcrossTheWholeRangeOfLengths) {
  const std::u16string longest = MixedText(MaxTextLength);
  const std::u16string normalised = Normalised(longest);
  for (std::size_t length = 0; length <= MaxTextLength; length += 37) {
    const std::u16string_view text = std::u16string_view(longest).substr(0, length);
    const std::u16string_view expected = std::u16string_view(normalised).substr(0, length);
    EXPECT_TRUE(DecryptText(EncryptText(text, SymbolAlphabet), SymbolAlphabet) == expected)
        << "decrypting the encrypted text, length " << length;
    EXPECT_TRUE(EncryptText(DecryptText(text, SymbolAlphabet), SymbolAlphabet) == expected)
        << "encrypting the decrypted text, length " << length;
  }
}

TEST(Commands, AsManyDecryptionsUndoAsManyEncryptions) {
  const std::u16string plain = Normalised(MixedText(300));
  std::u16string text = plain;
  for (int i = 0; i < 4; ++i) text = EncryptText(text, SymbolAlphabet);
  EXPECT_NE(text, plain);
  for (int i = 0; i < 4; ++i) text = DecryptText(text, SymbolAlphabet);
  EXPECT_EQ(text, plain);
}

// A command with its name, which names the test cases and is what a failure
// prints, so that neither carries the function's address.
struct NamedCommand {
  const char* name;
  std::u16string (*run)(std::u16string_view text, std::u16string_view alphabet);

  friend void PrintTo(const NamedCommand& command, std::ostream* out) { *out << command.name; }
};

class CommandLimit : public ::testing::TestWithParam<NamedCommand> {};

TEST_P(CommandLimit, AcceptsTheLongestTextAndRefusesOneMore) {
  const auto command = GetParam().run;
  EXPECT_EQ(command(MixedText(MaxTextLength), SymbolAlphabet).size(), MaxTextLength);

  for (const std::size_t length : {MaxTextLength + 1, std::size_t{100000}}) {
    try {
      (void)command(MixedText(length), SymbolAlphabet);
      ADD_FAILURE() << "a text of " << length << " characters was accepted";
    } catch (const TextTooLong& e) {
      EXPECT_EQ(e.length(), length);
      const std::string what = e.what();
      EXPECT_NE(what.find("overflow"), std::string::npos) << what;
      EXPECT_NE(what.find(std::to_string(length)), std::string::npos) << what;
      EXPECT_NE(what.find("6553"), std::string::npos) << what;
    }
  }
}

TEST_P(CommandLimit, TooLongIsAnOverflowError) {
  EXPECT_THROW((void)GetParam().run(MixedText(MaxTextLength + 1), SymbolAlphabet),
               std::overflow_error);
}

INSTANTIATE_TEST_SUITE_P(BothCommands, CommandLimit,
                         ::testing::Values(NamedCommand{"EncryptText", &EncryptText},
                                           NamedCommand{"DecryptText", &DecryptText}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cipher
