// zip_piece_deflate.cpp: a piece of a file through zlib's raw deflate, primed with the window before it.
#include "publish/zip_piece_deflate.h"

#include <zlib.h>

struct PieceDeflater::State {
  z_stream stream = {};
  bool ready = false;
};

PieceDeflater::PieceDeflater() : state_(new State) {
  // Level 6 and memory level 8, as zip deflates; raw (negative window bits).
  state_->ready = deflateInit2(&state_->stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

PieceDeflater::~PieceDeflater() {
  if (state_->ready) deflateEnd(&state_->stream);
  delete state_;
}

bool PieceDeflater::Deflate(const std::vector<char>& data, size_t window, bool last, std::vector<char>* out) {
  z_stream& stream = state_->stream;
  if (!state_->ready || deflateReset(&stream) != Z_OK) return false;
  if (window > 0 && deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(data.data()),
                                         static_cast<uInt>(window)) != Z_OK)
    return false;
  const size_t length = data.size() - window;
  // The bound of a finished stream, and room for a sync flush's empty block.
  out->resize(deflateBound(&stream, static_cast<uLong>(length)) + 16);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + window));
  stream.avail_in = static_cast<uInt>(length);
  size_t made = 0;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(out->data() + made);
    stream.avail_out = static_cast<uInt>(out->size() - made);
    int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    made = out->size() - stream.avail_out;
    if (result == Z_STREAM_END || (!last && result == Z_OK && stream.avail_out > 0 && stream.avail_in == 0)) break;
    if (result != Z_OK && result != Z_BUF_ERROR) return false;
    out->resize(out->size() * 2);
  }
  out->resize(made);
  return true;
}

uint32_t Crc32Of(const char* bytes, size_t length) {
  uLong crc = crc32(0, Z_NULL, 0);
  while (length > 0) {
    uInt part = length > (1u << 30) ? (1u << 30) : static_cast<uInt>(length);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes), part);
    bytes += part;
    length -= part;
  }
  return static_cast<uint32_t>(crc);
}

uint32_t Crc32Joined(uint32_t first, uint32_t second, int64_t secondLength) {
  return static_cast<uint32_t>(crc32_combine(first, second, static_cast<z_off_t>(secondLength)));
}
