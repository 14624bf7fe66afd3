// zip_piece_deflate.h: one piece of a file deflated on its own, so that pieces made on any thread join into one stream.
//
// A file is cut into pieces of kZipDeflatePiece bytes, whatever the number of
// threads. Each piece is raw deflate at level 6 primed with the 32 KiB before
// it; all but the last end on a byte boundary (a sync flush) and the last
// ends the stream, so the pieces laid end to end are the entry's data, the
// same bytes however they were shared out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

const uint32_t kZipDeflatePiece = 1 << 20;
const uint32_t kZipDeflateWindow = 32 * 1024;

class PieceDeflater {
 public:
  PieceDeflater();
  ~PieceDeflater();
  PieceDeflater(const PieceDeflater&) = delete;
  PieceDeflater& operator=(const PieceDeflater&) = delete;

  // Deflates data[window, size) with data[0, window) as what came before;
  // last ends the stream. False when zlib fails (out of memory).
  bool Deflate(const std::vector<char>& data, size_t window, bool last, std::vector<char>* out);

 private:
  struct State;
  State* state_;
};

// The CRC-32 of bytes, and of two runs joined (the second of length secondLength).
uint32_t Crc32Of(const char* bytes, size_t length);
uint32_t Crc32Joined(uint32_t first, uint32_t second, int64_t secondLength);
