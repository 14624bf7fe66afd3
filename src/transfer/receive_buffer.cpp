// receive_buffer.cpp: appending, searching and consuming the received bytes without re-copying the rest.
#include "transfer/receive_buffer.h"

namespace {

// The consumed front is dropped once it is this large and at least half the
// buffer: each byte is then moved at most once more, so the cost stays linear.
const size_t kCompactFront = 64 * 1024;

// Keeps ReceiveStart within the buffer even after a caller replaced the text.
size_t Start(const TransferState& state) {
  return state.ReceiveStart < state.ReceiveBuffer.size() ? state.ReceiveStart : state.ReceiveBuffer.size();
}

}  // namespace

size_t ReceivedSize(const TransferState& state) { return state.ReceiveBuffer.size() - Start(state); }

const char* ReceivedData(const TransferState& state) { return state.ReceiveBuffer.data() + Start(state); }

std::string ReceivedText(const TransferState& state) { return state.ReceiveBuffer.substr(Start(state)); }

void AppendReceived(TransferState& state, const std::string& bytes) {
  if (ReceivedSize(state) == 0) ClearReceived(state);
  state.ReceiveBuffer += bytes;
}

size_t FindReceived(const TransferState& state, const std::string& text, size_t from) {
  if (from > ReceivedSize(state)) return std::string::npos;
  size_t start = Start(state);
  size_t at = state.ReceiveBuffer.find(text, start + from);
  return at == std::string::npos ? std::string::npos : at - start;
}

void ConsumeReceived(TransferState& state, size_t count) {
  size_t start = Start(state);
  if (count >= state.ReceiveBuffer.size() - start) {
    ClearReceived(state);
    return;
  }
  start += count;
  if (start >= kCompactFront && start >= state.ReceiveBuffer.size() / 2) {
    state.ReceiveBuffer.erase(0, start);
    start = 0;
  }
  state.ReceiveStart = start;
}

void ClearReceived(TransferState& state) {
  state.ReceiveBuffer.clear();
  state.ReceiveStart = 0;
}
