// socket_buffers.h: the received text of a socket and its spare buffer, shared by both socket bodies.
//
// A read goes into the received text; GetData hands it over whole (by swap
// when the caller's text is empty, so nothing is copied); a handed-back text
// becomes the spare whose memory the next read reuses.
#pragma once
#include <cstddef>
#include <string>

// Gives the caller everything received so far and leaves received empty.
void HandOverReceived(std::string& received, std::string* bytes);
// Keeps bytes' memory as the spare when it is larger than the spare and at most
// mostSpare bytes; bytes is left empty either way.
void KeepSpareBuffer(std::string& spare, std::string* bytes, size_t mostSpare);
// Before the first read into an empty received text: takes the spare's memory when larger.
void ReuseSpareBuffer(std::string& received, std::string& spare);
