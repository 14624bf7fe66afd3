// reply_reception.h: the socket's DataArrival handler: gathers a reply's header and writes its body into the cache.
//
// Runs on the UI thread inside the command channel's waits, never waits or
// pumps itself. Works on TransferState: reads RequestPath, SetupCanceled and
// the header it gathers; writes ReceiveBuffer, ReplyHeader, ExpectedLength,
// ReplyDropped, ReplyAbandoned, CloseFileNumber, CommandComplete,
// TimeOutTicks, Body and FileBar's Value. The reply's file is
// UrlToCachePath(RequestPath); it is opened without truncation and written at
// Body.WriteOffset as bytes arrive.
//
// Outcomes DownloadFile reads once CommandComplete is set:
// - an error reply (IsErrorReply(ReplyHeader): 4xx, 5xx, or numbers that are
//   not decimal) and a reply whose RequestPath maps to no cache file (it would
//   leave the cache): ReplyHeader as received, no file opened or touched;
// - ReplyDropped with the file present: the local copy is current; with the
//   file gone: the copy was stale and has been deleted;
// - ReplyAbandoned: given up, not delivered. A 206 whose range starts neither
//   at 0 nor where the file ends (no file opened or touched), or a header or
//   chunk-size line past 100 KiB (what was written so far stays);
// - otherwise the body is written (a redirect's body is read and discarded).
//
// File ownership: Body.FileNumber is the open cache file, kNoFile when none. A
// body that runs to the server's close also names it in CloseFileNumber, for
// the Close event. Whoever closes the file sets both fields that name it to
// kNoFile (CloseReplyFiles does this).
#pragma once
#include <string>

#include "transfer/transfer_state.h"

// The DataArrival event: resets TimeOutTicks; unless HoldArrivals is set (the
// proxy tunnel then reads the socket itself), reads everything the socket
// holds and takes it as TakeReplyData does, also after the reply is whole, so
// that nothing the peer sends piles up in the socket.
void SockDataArrival(TransferState& state);

// Takes bytes that arrived: TimeOutTicks becomes 0; while CommandComplete is
// set the bytes are only kept in the receive buffer, up to 100 KiB in all (the
// rest is dropped: the next request empties the buffer anyway); otherwise the header is
// gathered, the body written, and CommandComplete set when the reply is done
// (or setup was canceled). Any split of a reply into pieces gives the same
// result.
void TakeReplyData(TransferState& state, const std::string& bytes);

// Closes the reply's open cache file, if any, and clears Body.FileNumber and
// CloseFileNumber (both may name it).
void CloseReplyFiles(TransferState& state);
