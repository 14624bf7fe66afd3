// background_hash_contract_test.cpp: the hash on its helper thread gives the platform's digest, in any pieces, past its queue's bound, after a Reset.
#include "transfer/background_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/sha256_hex.h"

namespace {

// Bytes that are not one repeated value, so a piece hashed twice or out of order shows.
std::string Counting(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 8);
  return bytes;
}

std::string DigestOf(BackgroundHash& hash, const std::string& bytes, size_t piece) {
  for (size_t at = 0; at < bytes.size(); at += piece) hash.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
  Sha256Digest digest;
  EXPECT_TRUE(hash.Finish(&digest));
  return DigestHex(digest);
}

}  // namespace

TEST(BackgroundHash, GivesThePlatformsDigestWhateverThePieces) {
  // 9 MiB and a little: many pieces, more than the helper may have waiting.
  const std::string bytes = Counting(9 * 1024 * 1024 + 333);
  const std::string expected = Sha256Hex(bytes);
  BackgroundHash hash;
  for (size_t piece : {size_t(1) << 20, size_t(65521), bytes.size()}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(expected, DigestOf(hash, bytes, piece)) << "one hash serves one digest after another";
  }
  EXPECT_EQ(Sha256Hex(""), DigestOf(hash, "", 1));

  // What came before a Reset counts for nothing, even while the helper still hashes it.
  hash.Add(bytes.data(), bytes.size());
  hash.Reset();
  EXPECT_EQ(Sha256Hex("abc"), DigestOf(hash, "abc", 1));
}
