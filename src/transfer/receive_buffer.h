// receive_buffer.h: the received, not yet consumed bytes of TransferState, with a moving start.
//
// The unconsumed bytes are ReceiveBuffer from ReceiveStart on. Consuming moves
// ReceiveStart; the consumed front is dropped only once it is large and at
// least half of the buffer, so taking a body costs linear time overall.
#pragma once
#include <cstddef>
#include <string>

#include "transfer/transfer_state.h"

size_t ReceivedSize(const TransferState& state);
// The first unconsumed byte; valid until the buffer next changes.
const char* ReceivedData(const TransferState& state);
// A copy of the unconsumed bytes.
std::string ReceivedText(const TransferState& state);
void AppendReceived(TransferState& state, const std::string& bytes);
// Position of text among the unconsumed bytes, searching from `from` on; npos when absent.
size_t FindReceived(const TransferState& state, const std::string& text, size_t from);
// Drops count bytes from the front (all when count exceeds what is there).
void ConsumeReceived(TransferState& state, size_t count);
void ClearReceived(TransferState& state);
