#include "extract/utf8_check.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

namespace kestrova {
namespace {

// Every check the processor runs, named for the messages.
void expectEveryCheckGives(std::string_view bytes, bool valid) {
  EXPECT_EQ(utf8::isValidScalar(bytes), valid) << "scalar: " << bytes;
  if (utf8::avx2CheckUsable()) {
    EXPECT_EQ(utf8::isValidAvx2(bytes), valid) << "AVX2: " << bytes;
  }
  EXPECT_EQ(utf8::isValid(bytes), valid) << bytes;
}

struct SequenceCase {
  const char* name;
  std::string bytes;
  bool valid;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class Utf8Check : public ::testing::TestWithParam<SequenceCase> {};

// The sequence at every place of a 32- and 64-byte block and at the end of
// the text, after ASCII (which the vector check skips in whole blocks) and
// after Chinese text.
TEST_P(Utf8Check, JudgesTheSequenceWhereverItFalls) {
  const SequenceCase& c = GetParam();
  for (const std::string_view filler : {std::string_view("a"), std::string_view("张")}) {
    for (std::size_t before = 0; before < 140; before += filler.size()) {
      for (const std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{29}, std::size_t{64}}) {
        std::string text;
        while (text.size() < before) text += filler;
        text += c.bytes;
        text += std::string(after, 'b');
        expectEveryCheckGives(text, c.valid);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Check,
    ::testing::Values(SequenceCase{"TwoBytes", "\xC2\xA0", true}, SequenceCase{"ThreeBytes", "张", true},
                      SequenceCase{"FourBytes", "😀", true}, SequenceCase{"LowestThreeByte", "\xE0\xA0\x80", true},
                      SequenceCase{"LastBeforeSurrogates", "\xED\x9F\xBF", true},
                      SequenceCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true},
                      SequenceCase{"LoneTrail", "\x80", false}, SequenceCase{"OverlongTwo", "\xC0\xAF", false},
                      SequenceCase{"OverlongTwoC1", "\xC1\xBF", false},
                      SequenceCase{"OverlongThree", "\xE0\x9F\xBF", false},
                      SequenceCase{"OverlongFour", "\xF0\x8F\xBF\xBF", false},
                      SequenceCase{"Surrogate", "\xED\xA0\x80", false},
                      SequenceCase{"BeyondU10FFFF", "\xF4\x90\x80\x80", false},
                      SequenceCase{"LeadF5", "\xF5\x80\x80\x80", false}, SequenceCase{"ByteFF", "\xFF", false},
                      SequenceCase{"CutThreeBytes", "\xE4\xB8", false},
                      SequenceCase{"CutFourBytes", "\xF0\x9F\x98", false},
                      SequenceCase{"TrailTooMany", "\xE4\xB8\xAD\xAD", false},
                      SequenceCase{"LeadBeforeAscii", "\xE4" "a", false}));

// No text at all, as an empty view without a buffer gives it: valid, and
// nothing is read.
TEST(Utf8Check, EmptyTextIsValid) { expectEveryCheckGives(std::string_view(), true); }

// Long well-formed texts with a byte or two changed anywhere: the AVX2 check
// agrees with the byte-by-byte one.
TEST(Utf8Check, VectorCheckAgreesWithTheScalarOne) {
  if (!utf8::avx2CheckUsable()) GTEST_SKIP() << "the processor has no AVX2";
  static constexpr std::array<std::string_view, 8> kPieces = {"a", "Tom 12345678\r\n", "\xC2\xA0", "张三",
                                                              "億", "😀", "€", "\xEF\xBF\xBD"};
  std::mt19937 random(8);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const std::size_t pieces = round % 500 == 0 ? 30000 : random() % 100;
    for (std::size_t i = 0; i < pieces; ++i) text += kPieces[random() % kPieces.size()];
    for (int changes = static_cast<int>(random() % 3); changes > 0 && !text.empty(); --changes) {
      text[random() % text.size()] = static_cast<char>(random() % 256);
    }
    ASSERT_EQ(utf8::isValidAvx2(text), utf8::isValidScalar(text)) << text;
  }
}

}  // namespace
}  // namespace kestrova
