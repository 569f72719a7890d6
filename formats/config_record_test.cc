#include "formats/config_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/file_bytes.h"
#include "tests/temp_dir.h"

namespace yy {
namespace {

TEST(ConfigRecordTest, DefaultsEncodeToTheDocumentedBytes) {
  ConfigBytes b = encode_config(default_config());
  std::string s(b.begin(), b.end());
  EXPECT_EQ(s.substr(0, 10), std::string("\x1b[2J\0\0\0\0\0\0", 10));
  EXPECT_EQ(s.substr(10, 10), std::string("%PA\0\0\0\0\0\0\0", 10));
  EXPECT_EQ(s.substr(20, 13), std::string("FILENAME.ANS\0", 13));
  EXPECT_EQ(s.substr(90, 13), std::string("FILENAME.ASC\0", 13));
  // Every byte not set is zero, the two modes included.
  for (std::size_t i : {33u, 89u, 103u, 159u, 160u, 161u}) EXPECT_EQ(b[i], 0) << i;
}

TEST(ConfigRecordTest, DecodeKeepsEveryByteAndSignedModes) {
  ConfigBytes raw;
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7 + 3);
  raw[160] = 0xFF;
  raw[161] = 0x80;
  configrecord r = decode_config(raw);
  EXPECT_EQ(static_cast<int>(r.quote_location), -1);
  EXPECT_EQ(static_cast<int>(r.fancy_output), -128);
  EXPECT_EQ(encode_config(r), raw);
}

TEST(ConfigRecordTest, ShortInputReplacesOnlyLeadingBytes) {
  configrecord base = default_config();
  const std::uint8_t three[] = {'A', 'B', 0};
  configrecord r = decode_config(three, base);
  EXPECT_EQ(field_text(r.clrscrn_code), "AB");
  ConfigBytes want = encode_config(base);
  want[0] = 'A';
  want[1] = 'B';
  want[2] = 0;
  EXPECT_EQ(encode_config(r), want);
}

TEST(ConfigRecordTest, FieldWithoutTerminatorIsReadWithinItsWidth) {
  configrecord r;
  r.clrscrn_code.fill('X');
  r.footer_code.fill('Y');
  EXPECT_EQ(field_text(r.clrscrn_code), std::string(10, 'X'));
  set_field_text(r.footer_code, "0123456789ABC");
  EXPECT_EQ(field_text(r.footer_code), "012345678");
}

class ConfigFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(ConfigFileTest, LenientLoadOfMissingFileGivesDefaultsAndCreatesNothing) {
  std::string path = dir_.path() + "/NEW.CFG";
  EXPECT_EQ(read_config_file(path), default_config());
  struct stat st;
  EXPECT_NE(::stat(path.c_str(), &st), 0);
}

TEST_F(ConfigFileTest, StrictLoadOfMissingFileFailsNamingTheFile) {
  configrecord r;
  Status s = readconfig(dir_.path() + "/NONE.CFG", &r);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.code(), Status::Code::kNotFound);
  EXPECT_EQ(s.subject(), dir_.path() + "/NONE.CFG");
  EXPECT_EQ(s.root_cause(), "No such file or directory");
}

TEST_F(ConfigFileTest, ZeroLengthFileGivesAnAllZeroRecord) {
  std::string path = dir_.path() + "/EMPTY.CFG";
  write_bytes(path, "");
  configrecord strict = default_config();
  ASSERT_TRUE(readconfig(path, &strict).ok());
  EXPECT_EQ(strict, configrecord{});
  EXPECT_EQ(read_config_file(path), configrecord{});
}

TEST_F(ConfigFileTest, BytesPastTheRecordAreIgnored) {
  std::string path = dir_.path() + "/LONG.CFG";
  ConfigBytes raw = encode_config(default_config());
  write_bytes(path, std::string(raw.begin(), raw.end()) + "trailing junk");
  configrecord r;
  ASSERT_TRUE(readconfig(path, &r).ok());
  EXPECT_EQ(r, default_config());
}

TEST_F(ConfigFileTest, SaveAndLoadGivesBackAll162Bytes) {
  std::string path = dir_.path() + "/SAVED.CFG";
  configrecord r = default_config();
  r.ansi_path[40] = 'Z';  // a byte after the terminator is kept as it stands
  ASSERT_TRUE(write_config_file(path, r).ok());
  std::string bytes = slurp(path);
  ASSERT_EQ(bytes.size(), kConfigRecordSize);
  EXPECT_EQ(bytes[20 + 40], 'Z');
  EXPECT_EQ(read_config_file(path), r);
}

TEST_F(ConfigFileTest, FailedSaveReportsAndLeavesNoFile) {
  std::string path = dir_.path() + "/no/such/folder/X.CFG";
  Status s = write_config_file(path, default_config());
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.subject(), path);
  EXPECT_EQ(s.root_cause(), "No such file or directory");
}

}  // namespace
}  // namespace yy
