// socket_buffers.cpp: handing the received text over and keeping the spare buffer, for both socket bodies.
#include "platform/socket_buffers.h"

void HandOverReceived(std::string& received, std::string* bytes) {
  if (bytes == nullptr) return;
  if (bytes->empty()) {
    bytes->swap(received);
  } else {
    bytes->append(received);
  }
  received.clear();
}

void KeepSpareBuffer(std::string& spare, std::string* bytes, size_t mostSpare) {
  if (bytes == nullptr) return;
  if (bytes->capacity() > spare.capacity() && bytes->capacity() <= mostSpare) spare.swap(*bytes);
  bytes->clear();
}

void ReuseSpareBuffer(std::string& received, std::string& spare) {
  if (received.empty() && received.capacity() < spare.capacity()) received.swap(spare);
}
