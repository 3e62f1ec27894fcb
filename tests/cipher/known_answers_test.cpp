// Checks the cipher against the known-answer vectors in known_answers.txt,
// the file another implementation can use to prove that it interoperates.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cipher/cipher.h"

namespace cipher {
namespace {

// The line is the 1-based one in the vector file, printed with a failure. The decrypted text need
// not equal the plain one, since a lowercase letter comes back as a capital.
struct Vector {
  int line = 0;
  std::u16string plain, encrypted, decrypted;
};

// Undoes the plain-text escapes: \t \r \n \\ and \uXXXX.
std::u16string Unescape(const std::string& field) {
  std::u16string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      // Going through unsigned char keeps a byte above 0x7F from being sign-extended where char is
      // signed.
      text += static_cast<char16_t>(static_cast<unsigned char>(field[i]));
      continue;
    }
    // at() throws on a backslash that ends the field.
    switch (field.at(++i)) {
      case 't':
        text += u'\t';
        break;
      case 'r':
        text += u'\r';
        break;
      case 'n':
        text += u'\n';
        break;
      case '\\':
        text += u'\\';
        break;
      case 'u':
        text += static_cast<char16_t>(std::stoul(field.substr(i + 1, 4), nullptr, 16));
        // This leaves i on the last of the four digits, and the loop's own step moves past it.
        i += 4;
        break;
      default:
        throw std::runtime_error("unknown escape in " + field);
    }
  }
  return text;
}

std::u16string Widen(const std::string& field) { return {field.begin(), field.end()}; }

std::vector<Vector> ReadVectors() {
  std::ifstream file(KNOWN_ANSWERS_FILE);
  if (!file) throw std::runtime_error("cannot open " KNOWN_ANSWERS_FILE);
  std::vector<Vector> vectors;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (line.empty() || line.front() == '#') continue;
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    // With no tab at all, first is npos and first + 1 wraps to 0, so the second search fails too
    // and this one test catches both cases.
    if (second == std::string::npos) throw std::runtime_error("line " + std::to_string(number));
    vectors.push_back({number, Unescape(line.substr(0, first)),
                       Widen(line.substr(first + 1, second - first - 1)),
                       Widen(line.substr(second + 1))});
  }
  return vectors;
}

TEST(KnownAnswers, EncryptAndDecryptGiveTheRecordedTexts) {
  const std::vector<Vector> vectors = ReadVectors();
  // Without this, a file that holds no vectors would pass, as the loop would check nothing.
  ASSERT_GE(vectors.size(), 10U);
  for (const Vector& v : vectors) {
    EXPECT_EQ(EncryptText(v.plain, SymbolAlphabet), v.encrypted) << "line " << v.line;
    EXPECT_EQ(DecryptText(v.encrypted, SymbolAlphabet), v.decrypted) << "line " << v.line;
  }
}

}  // namespace
}  // namespace cipher
