// SHA-256 against the published test vectors, whole and in pieces.
#include "host/cli/sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "run_qpwview.h"

namespace qpwhost {
namespace {

struct Vector {
  std::string message;
  const char *digest;
};

// The lengths exercise the padding. 56 bytes plus the marker byte and the 8-byte length make 65,
// one more than a 64-byte block, so a second block is needed. 1000000 is exactly 15625 blocks, so
// there the padding fills a block of its own.
const Vector kVectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnop"
     "qrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, PublishedVectorsWholeAndInPieces) {
  for (const Vector &v : kVectors) {
    EXPECT_EQ(Sha256Of(v.message.data(), v.message.size()), v.digest) << v.message.size();
    // 63 and 65 lie on either side of the block size, so piece ends drift across block ends. The
    // empty message adds nothing and goes from start straight to the digest.
    for (size_t piece : {size_t{1}, size_t{63}, size_t{65}}) {
      Sha256 s;
      Sha256Start(&s);
      for (size_t at = 0; at < v.message.size(); at += piece) {
        Sha256Add(v.message.data() + at, std::min(piece, v.message.size() - at), &s);
      }
      EXPECT_EQ(Sha256Hex(&s), v.digest) << v.message.size() << " in pieces of " << piece;
    }
  }
}

TEST(Sha256, OfAFile) {
  const std::string path = MakeTempDir() + "/a";
  const std::string big(200000, 'a');
  WriteFileBytes(path, std::vector<uint8_t>(big.begin(), big.end()));
  std::string hex;
  std::string error;
  uint64_t size = 0;
  // Fatal on failure, because the size and digest below mean nothing without a successful read.
  ASSERT_TRUE(Sha256OfFile(path, &hex, &size, &error)) << error;
  EXPECT_EQ(size, big.size());
  EXPECT_EQ(hex, Sha256Of(big.data(), big.size()));
  EXPECT_FALSE(Sha256OfFile(path + "-missing", &hex, &size, &error));
  // The error is the system's text alone, without the path.
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace qpwhost
