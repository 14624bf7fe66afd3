// sha256_contract_test.cpp: the platform's SHA-256 gives the standard digests, however the bytes are split.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/sha256.h"

namespace {

// Checks the platform's SHA-256 against known digests. Each message is fed to one Sha256 in pieces
// of a given size, and the finished digest is compared as lowercase hex. A second test reuses one
// object, since both Finish and Reset must leave it ready for a new message.
std::string Hex(const Sha256Digest& digest) {
  std::string text;
  char two[3];
  for (uint8_t byte : digest.bytes) {
    std::snprintf(two, sizeof two, "%02x", byte);
    text += two;
  }
  return text;
}

std::string DigestInPieces(const std::string& bytes, size_t piece) {
  Sha256 hash;
  // The last piece is cut to what is left: 56 bytes in pieces of 63 make one Add of 56. An empty
  // message makes no Add at all, so Finish must work without one.
  for (size_t at = 0; at < bytes.size(); at += piece) hash.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
  Sha256Digest digest;
  EXPECT_TRUE(hash.Finish(&digest));
  return Hex(digest);
}

TEST(Sha256Test, GivesTheStandardDigestsWhateverThePieces) {
  struct Case {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    for (size_t piece : {size_t(1), size_t(63), size_t(64), size_t(65536)}) {
      // The million bytes run only in pieces of 64 and 65536, which spares a million one-byte
      // calls.
      if (c.bytes.size() > 100000 && piece < 64) continue;
      EXPECT_EQ(DigestInPieces(c.bytes, piece), c.digest) << c.bytes.size() << " bytes in pieces of " << piece;
    }
  }
}

TEST(Sha256Test, FinishAndResetStartAgainEmpty) {
  Sha256 hash;
  hash.Add("abc", 3);
  Sha256Digest first;
  ASSERT_TRUE(hash.Finish(&first));
  // No Reset in between: the digests match only if Finish dropped the first "abc".
  hash.Add("abc", 3);
  Sha256Digest second;
  ASSERT_TRUE(hash.Finish(&second));
  EXPECT_EQ(Hex(first), Hex(second));
  hash.Add("x", 1);
  hash.Reset();
  Sha256Digest empty;
  ASSERT_TRUE(hash.Finish(&empty));
  EXPECT_EQ(Hex(empty), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace
