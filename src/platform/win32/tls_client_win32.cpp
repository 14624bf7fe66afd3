// tls_client_win32.cpp: the TLS client session: Schannel credentials, the handshake, and records in and out.
#define SECURITY_WIN32
#include <windows.h>
#include <wincrypt.h>
#include <schannel.h>
#include <security.h>
#include <sspi.h>

#include <string>

#include "platform/win32/tls_client_win32.h"

struct TlsClient {
  CredHandle credentials;
  CtxtHandle context;
  bool haveContext = false;
  std::string serverName;
  SecPkgContext_StreamSizes sizes;
  bool haveSizes = false;
  bool renegotiating = false;  // handshake messages came among the records
};

namespace {

// Taken from secur32 at first use, so that the program needs the provider
// only when it meets an https address.
PSecurityFunctionTableA Sspi() {
  static PSecurityFunctionTableA table = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    HMODULE module = LoadLibraryA("secur32.dll");
    if (module != 0) {
      INIT_SECURITY_INTERFACE_A init = reinterpret_cast<INIT_SECURITY_INTERFACE_A>(
          reinterpret_cast<void*>(GetProcAddress(module, SECURITY_ENTRYPOINT_ANSIA)));
      if (init != nullptr) table = init();
    }
  }
  return table;
}

const ULONG kContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT |
                            ISC_REQ_CONFIDENTIALITY | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                            ISC_REQ_EXTENDED_ERROR;

void TakeToken(SecBuffer& token, std::string* out) {
  if (token.pvBuffer == nullptr) return;
  if (token.cbBuffer > 0) out->append(static_cast<const char*>(token.pvBuffer), token.cbBuffer);
  Sspi()->FreeContextBuffer(token.pvBuffer);
  token.pvBuffer = nullptr;
}

// One step of InitializeSecurityContext; input is null for the first.
SECURITY_STATUS Step(TlsClient* client, SecBufferDesc* input, std::string* out) {
  SecBuffer token = {0, SECBUFFER_TOKEN, nullptr};
  SecBufferDesc output = {SECBUFFER_VERSION, 1, &token};
  ULONG attributes = 0;
  TimeStamp expiry;
  SECURITY_STATUS status = Sspi()->InitializeSecurityContextA(
      &client->credentials, client->haveContext ? &client->context : nullptr,
      const_cast<SEC_CHAR*>(client->serverName.c_str()), kContextFlags, 0, 0, input, 0,
      &client->context, &output, &attributes, &expiry);
  if (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED || status == SEC_E_INCOMPLETE_MESSAGE ||
      status == SEC_I_INCOMPLETE_CREDENTIALS) {
    client->haveContext = true;
  }
  if (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED) {
    TakeToken(token, out);
  } else if (token.pvBuffer != nullptr) {
    Sspi()->FreeContextBuffer(token.pvBuffer);  // an alert for a failure: the connection ends anyway
  }
  return status;
}

// The server's certificate, by the system's checks, with the name the
// session was opened for.
bool CertificateAccepted(TlsClient* client) {
  PCCERT_CONTEXT certificate = nullptr;
  if (Sspi()->QueryContextAttributesA(&client->context, SECPKG_ATTR_REMOTE_CERT_CONTEXT,
                                      &certificate) != SEC_E_OK ||
      certificate == nullptr) {
    return false;
  }
  bool accepted = VerifyServerCertificate(certificate, client->serverName);
  CertFreeCertificateContext(certificate);
  return accepted;
}

bool ReadSizes(TlsClient* client) {
  client->haveSizes = Sspi()->QueryContextAttributesA(&client->context, SECPKG_ATTR_STREAM_SIZES,
                                                      &client->sizes) == SEC_E_OK &&
                      client->sizes.cbMaximumMessage > 0;
  return client->haveSizes;
}

}  // namespace

TlsClient* TlsClientBegin(const std::string& serverName, std::string* out) {
  if (Sspi() == nullptr || serverName.empty() || serverName.find('\0') != std::string::npos) {
    return nullptr;
  }
  TlsClient* client = new TlsClient;
  client->serverName = serverName;
  // No manual validation flag: Schannel checks the chain and the name itself;
  // the chain policy check after the handshake is the second word.
  SCHANNEL_CRED settings;
  ZeroMemory(&settings, sizeof settings);
  settings.dwVersion = SCHANNEL_CRED_VERSION;
  settings.dwFlags = SCH_CRED_NO_DEFAULT_CREDS | SCH_CRED_AUTO_CRED_VALIDATION;
  TimeStamp expiry;
  if (Sspi()->AcquireCredentialsHandleA(nullptr, const_cast<SEC_CHAR*>(UNISP_NAME_A),
                                        SECPKG_CRED_OUTBOUND, nullptr, &settings, nullptr,
                                        nullptr, &client->credentials, &expiry) != SEC_E_OK) {
    delete client;
    return nullptr;
  }
  SECURITY_STATUS status = Step(client, nullptr, out);
  if (status != SEC_I_CONTINUE_NEEDED) {
    TlsClientEnd(client);
    return nullptr;
  }
  return client;
}

void TlsClientEnd(TlsClient* client) {
  if (client == nullptr) return;
  if (client->haveContext) Sspi()->DeleteSecurityContext(&client->context);
  Sspi()->FreeCredentialsHandle(&client->credentials);
  delete client;
}

TlsProgress TlsClientHandshake(TlsClient* client, std::string* in, size_t* start, std::string* out) {
  while (*start < in->size()) {
    SecBuffer buffers[2] = {
        {static_cast<ULONG>(in->size() - *start), SECBUFFER_TOKEN, &(*in)[*start]},
        {0, SECBUFFER_EMPTY, nullptr},
    };
    SecBufferDesc input = {SECBUFFER_VERSION, 2, buffers};
    SECURITY_STATUS status = Step(client, &input, out);
    if (status == SEC_E_INCOMPLETE_MESSAGE) return kTlsHandshaking;
    if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) return kTlsFailed;
    // What the step did not use is the next message, or records already.
    size_t rest = buffers[1].BufferType == SECBUFFER_EXTRA ? buffers[1].cbBuffer : 0;
    *start = in->size() - rest;
    if (status == SEC_E_OK) {
      return CertificateAccepted(client) && ReadSizes(client) ? kTlsEstablished : kTlsFailed;
    }
  }
  return kTlsHandshaking;
}

bool TlsClientEncrypt(TlsClient* client, const char* data, size_t size, std::string* out) {
  if (!client->haveSizes) return false;
  const SecPkgContext_StreamSizes& sizes = client->sizes;
  while (size > 0) {
    size_t piece = size < sizes.cbMaximumMessage ? size : sizes.cbMaximumMessage;
    size_t at = out->size();
    out->resize(at + sizes.cbHeader + piece + sizes.cbTrailer);
    char* record = &(*out)[at];
    CopyMemory(record + sizes.cbHeader, data, piece);
    SecBuffer buffers[4] = {
        {sizes.cbHeader, SECBUFFER_STREAM_HEADER, record},
        {static_cast<ULONG>(piece), SECBUFFER_DATA, record + sizes.cbHeader},
        {sizes.cbTrailer, SECBUFFER_STREAM_TRAILER, record + sizes.cbHeader + piece},
        {0, SECBUFFER_EMPTY, nullptr},
    };
    SecBufferDesc message = {SECBUFFER_VERSION, 4, buffers};
    if (Sspi()->EncryptMessage(&client->context, 0, &message, 0) != SEC_E_OK) {
      out->resize(at);
      return false;
    }
    // The trailer may come out shorter than its most.
    out->resize(at + buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer);
    data += piece;
    size -= piece;
  }
  return true;
}

namespace {

// The length of the whole record at `start` with its 5-byte header; 0 while it
// has not all come.
size_t RecordLength(const std::string& in, size_t start) {
  if (in.size() - start < 5) return 0;
  size_t length = 5 + (static_cast<size_t>(static_cast<unsigned char>(in[start + 3])) << 8) +
                  static_cast<unsigned char>(in[start + 4]);
  return in.size() - start < length ? 0 : length;
}

// Handshake messages the server sends in the middle of the records (TLS 1.3
// tickets, a key update, a renegotiation) go back to the context, which
// answers through *out; false when it refuses them.
bool TakeHandshakeAgain(TlsClient* client, std::string* in, size_t* start, std::string* out,
                        bool* incomplete) {
  *incomplete = false;
  SecBuffer buffers[2] = {
      {static_cast<ULONG>(in->size() - *start), SECBUFFER_TOKEN,
       *start < in->size() ? &(*in)[*start] : nullptr},
      {0, SECBUFFER_EMPTY, nullptr},
  };
  SecBufferDesc input = {SECBUFFER_VERSION, 2, buffers};
  SECURITY_STATUS status = Step(client, &input, out);
  if (status == SEC_E_INCOMPLETE_MESSAGE) {
    *incomplete = true;
    return true;
  }
  if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) return false;
  size_t rest = buffers[1].BufferType == SECBUFFER_EXTRA ? buffers[1].cbBuffer : 0;
  *start = in->size() - rest;
  client->renegotiating = status == SEC_I_CONTINUE_NEEDED;
  return true;
}

}  // namespace

TlsRead TlsClientDecrypt(TlsClient* client, std::string* in, size_t* start, std::string* plain,
                         std::string* out) {
  while (*start < in->size() || client->renegotiating) {
    if (client->renegotiating) {
      bool incomplete = false;
      if (!TakeHandshakeAgain(client, in, start, out, &incomplete)) return kTlsReadFailed;
      if (incomplete || client->renegotiating) return kTlsReadMore;
      continue;
    }
    // One record at a time: Wine's DecryptMessage copies all the input it is
    // given on every call, so a large input would be copied once per record.
    size_t record = RecordLength(*in, *start);
    if (record == 0) return kTlsReadMore;
    char* first = &(*in)[*start];
    SecBuffer buffers[4] = {
        {static_cast<ULONG>(record), SECBUFFER_DATA, first},
        {0, SECBUFFER_EMPTY, nullptr},
        {0, SECBUFFER_EMPTY, nullptr},
        {0, SECBUFFER_EMPTY, nullptr},
    };
    SecBufferDesc message = {SECBUFFER_VERSION, 4, buffers};
    SECURITY_STATUS status = Sspi()->DecryptMessage(&client->context, &message, 0, nullptr);
    if (status == SEC_E_INCOMPLETE_MESSAGE) return kTlsReadMore;
    if (status == SEC_I_CONTEXT_EXPIRED) return kTlsReadClosed;
    if (status != SEC_E_OK && status != SEC_I_RENEGOTIATE) return kTlsReadFailed;
    size_t rest = 0;
    for (const SecBuffer& buffer : buffers) {
      if (buffer.BufferType == SECBUFFER_DATA && buffer.cbBuffer > 0) {
        plain->append(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
      } else if (buffer.BufferType == SECBUFFER_EXTRA) {
        rest = buffer.cbBuffer;
      }
    }
    size_t next = *start + record - rest;
    // A record must be taken, or the loop would not end.
    if (next <= *start && status == SEC_E_OK) return kTlsReadFailed;
    *start = next;
    if (status == SEC_I_RENEGOTIATE) client->renegotiating = true;
  }
  return kTlsReadMore;
}
