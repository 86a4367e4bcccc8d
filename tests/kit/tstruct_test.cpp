/*
 * Pins down how a structure's members map onto its byte buffer. Each test declares long members,
 * then either assigns a number and inspects the bytes, or replaces the buffer and reads numbers
 * back. Members are four bytes each, least significant first, and a buffer may be shorter or
 * longer than the members need.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/tstruct.h"
#include "runtime/error.h"

namespace {

using runtime::Value;
using namespace std::string_literals;

kit::TStruct one_long() {
  kit::TStruct structure;
  structure.AddMember("nValue", kit::kMemberLong);
  return structure;
}

// Fractions are cut towards zero, so -2.9 is stored as -2. 2147483648 sets only the top bit, which
// reads back as the lowest signed 32-bit number. The s suffix keeps the zero bytes that would
// otherwise end the literal.
TEST(TStruct, AssigningANumberLaysOutItsFourBytes) {
  const struct {
    Value number;
    std::string bytes;
    Value read_back;
  } cases[] = {
      {5, "\x05\0\0\0"s, 5},
      {-1, "\xFF\xFF\xFF\xFF"s, -1},
      {2147483648, "\0\0\0\x80"s, -2147483647 - 1},
      {2.9, "\x02\0\0\0"s, 2},
      {-2.9, "\xFE\xFF\xFF\xFF"s, -2},
  };
  for (const auto& c : cases) {
    kit::TStruct structure = one_long();
    EXPECT_EQ(structure.cBuffer(), "\0\0\0\0"s);
    structure.SetMember("nValue", c.number);
    EXPECT_EQ(structure.cBuffer(), c.bytes) << c.number;
    EXPECT_EQ(structure.GetMember("NVALUE"), c.read_back) << c.number;
  }
}

// Bytes missing from a short buffer count as 0: "12" is 0x31 and 0x32, so 0x3231, or 12849.
TEST(TStruct, AReplacedBufferIsKeptWhateverItsLength) {
  const struct {
    std::string buffer;
    Value number;
  } cases[] = {
      {"", 0},
      {"5", 53},
      {"12", 12849},
      {"\xFF\xFF\xFF"s, 0xFFFFFF},
      {"DCBA", 0x41424344},
      {"\x01\0\0\0 and more"s, 1},
  };
  for (const auto& c : cases) {
    kit::TStruct structure = one_long();
    structure.SetBuffer(c.buffer);
    EXPECT_EQ(structure.cBuffer(), c.buffer);
    EXPECT_EQ(structure.GetMember("nValue"), c.number) << c.buffer.size();
  }
}

// Assigning grows a two-byte buffer to the member's four, and overwrites only the first four of
// eight.
TEST(TStruct, AssigningAfterAReplacedBufferKeepsTheBytesPastTheMember) {
  kit::TStruct structure = one_long();
  structure.SetBuffer("ab");
  structure.SetMember("nValue", 0x41424344);
  EXPECT_EQ(structure.cBuffer(), "DCBA");
  structure.SetBuffer("xxxxtail");
  structure.SetMember("nValue", 1);
  EXPECT_EQ(structure.cBuffer(), "\x01\0\0\0tail"s);
}

// The second member starts at offset 4, so "abc" holds none of its bytes and it reads as 0.
TEST(TStruct, MembersFollowOneAnother) {
  kit::TStruct structure;
  structure.AddMember("nLow", kit::kMemberLong);
  structure.AddMember("nHigh", kit::kMemberLong);
  structure.SetMember("nHigh", 2);
  EXPECT_EQ(structure.cBuffer(), "\0\0\0\0\x02\0\0\0"s);
  structure.SetBuffer("\x01\0\0\0\x02\0"s);
  EXPECT_EQ(structure.GetMember("nLow"), Value(1));
  EXPECT_EQ(structure.GetMember("nHigh"), Value(2));
  structure.SetBuffer("abc");
  EXPECT_EQ(structure.GetMember("nHigh"), Value(0));
}

TEST(TStruct, MisuseRaisesARunTimeError) {
  kit::TStruct structure = one_long();
  // An unsupported type, a name differing only in case from an existing one, and unknown names are
  // all refused.
  EXPECT_THROW(structure.AddMember("cName", 1), runtime::Error);
  EXPECT_THROW(structure.AddMember("NVALUE", kit::kMemberLong), runtime::Error);
  EXPECT_THROW(structure.GetMember("nOther"), runtime::Error);
  EXPECT_THROW(structure.SetMember("nOther", 1), runtime::Error);
}

}  // namespace
