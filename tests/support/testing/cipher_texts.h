// Texts and an independent model of normalisation shared by the cipher tests.
#pragma once

#include <string>
#include <string_view>

#include "cipher/cipher.h"

namespace cipher::testing {

// What a text becomes once it has been through either command and back:
// capitals for a to z, the space for anything outside the alphabet.
inline std::u16string Normalised(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    out += SymbolAlphabet.find(c) == std::u16string_view::npos ? u' ' : c;
  }
  return out;
}

// Whether every character of the text is one of the alphabet's.
inline bool OnlyAlphabet(std::u16string_view text) {
  return text.find_first_not_of(SymbolAlphabet) == std::u16string_view::npos;
}

// A text of `length` code units that mixes everything a user may paste:
// capitals, lowercase, punctuation in and out of the alphabet, digits, tabs,
// CR LF, accented letters, a surrogate pair and a lone surrogate.
inline std::u16string MixedText(std::size_t length) {
  static constexpr std::u16string_view Sample =
      u"Attack at dawn, they said? No! It's 06:30\t\u00e9t\u00e9 \U0001F600\r\n"
      u"\xD800 MIXED case; \u00DFtra\u00DFe 42.";
  std::u16string text;
  text.reserve(length);
  while (text.size() < length) text += Sample.substr(0, length - text.size());
  return text;
}

}  // namespace cipher::testing
