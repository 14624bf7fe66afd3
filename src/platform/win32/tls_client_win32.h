// tls_client_win32.h: a TLS client session over Schannel, fed with the bytes a socket carries and giving back the bytes to send.
//
// The session never touches a socket: the socket control hands it what came
// from the network and sends what it gives back, so the session works the
// same for a connection made straight to a server and for one tunnelled
// through a proxy. The server's certificate chain and its name are checked by
// the system; a certificate it does not accept fails the handshake, and there
// is no way to accept it anyway.
#pragma once
#include <string>

struct TlsClient;

enum TlsProgress {
  kTlsHandshaking,  // more bytes from the server are due
  kTlsEstablished,  // plain bytes can flow; bytes left in the input are records already
  kTlsFailed,       // refused: the handshake failed, or the certificate did not verify
};

// A new session for serverName, which is sent for SNI and must match the
// certificate. *out gets the first handshake bytes to send. nullptr when
// Schannel cannot be used (no provider, no credentials).
TlsClient* TlsClientBegin(const std::string& serverName, std::string* out);

// Forgets the session; nullptr does nothing.
void TlsClientEnd(TlsClient* client);

// Takes handshake bytes from *in (from *start on), moving *start past what it
// used; appends bytes to send to *out.
TlsProgress TlsClientHandshake(TlsClient* client, std::string* in, size_t* start, std::string* out);

// Appends the records for the plain bytes to *out; false when the session
// cannot encrypt (it is then unusable).
bool TlsClientEncrypt(TlsClient* client, const char* data, size_t size, std::string* out);

enum TlsRead {
  kTlsReadMore,    // every whole record was taken; the rest waits for more bytes
  kTlsReadClosed,  // the server ended the session (close_notify)
  kTlsReadFailed,  // a damaged record or a renegotiation that failed
};
// Decrypts the whole records in *in from *start on, appending their plain
// bytes to *plain and moving *start past them. Handshake bytes the server asks
// for afterwards (a renegotiation, new session tickets) go to *out.
TlsRead TlsClientDecrypt(TlsClient* client, std::string* in, size_t* start, std::string* plain,
                         std::string* out);

struct _CERT_CONTEXT;
// The system's checks of the server's certificate (tls_verify_win32.cpp): its
// chain to a trusted root, its dates and usage, and serverName against its
// names, by the SSL chain policy.
bool VerifyServerCertificate(const _CERT_CONTEXT* certificate, const std::string& serverName);
