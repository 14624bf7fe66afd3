// tls_verify_win32.cpp: the server certificate's checks by the system's SSL chain policy, with the server's name.
#include <windows.h>
#include <wincrypt.h>

#include <string>

#include "platform/win32/tls_client_win32.h"

bool VerifyServerCertificate(const _CERT_CONTEXT* certificate, const std::string& serverName) {
  if (certificate == nullptr || serverName.empty()) return false;
  int length = MultiByteToWideChar(CP_ACP, 0, serverName.c_str(), -1, nullptr, 0);
  if (length <= 0) return false;
  std::wstring name(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, serverName.c_str(), -1, &name[0], length);

  LPSTR usages[] = {const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH)};
  CERT_CHAIN_PARA chainPara;
  ZeroMemory(&chainPara, sizeof chainPara);
  chainPara.cbSize = sizeof chainPara;
  chainPara.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
  chainPara.RequestedUsage.Usage.cUsageIdentifier = 1;
  chainPara.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
  // The intermediates the server sent travel in the certificate's own store.
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  if (!CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chainPara, 0,
                               nullptr, &chain)) {
    return false;
  }
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl;
  ZeroMemory(&ssl, sizeof ssl);
  ssl.cbSize = sizeof ssl;
  ssl.dwAuthType = AUTHTYPE_SERVER;
  ssl.pwszServerName = &name[0];
  CERT_CHAIN_POLICY_PARA policyPara;
  ZeroMemory(&policyPara, sizeof policyPara);
  policyPara.cbSize = sizeof policyPara;
  policyPara.pvExtraPolicyPara = &ssl;
  CERT_CHAIN_POLICY_STATUS status;
  ZeroMemory(&status, sizeof status);
  status.cbSize = sizeof status;
  // The policy alone lets a chain through that does not reach a root in the
  // store (Wine's SSL policy passes a partial chain), so the chain's own
  // errors count too. Revocation is not asked for, as Schannel does not by
  // default, so its unknown state is no error.
  const DWORD kRevocationUnknown = CERT_TRUST_REVOCATION_STATUS_UNKNOWN | CERT_TRUST_IS_OFFLINE_REVOCATION;
  bool chainSound = (chain->TrustStatus.dwErrorStatus & ~kRevocationUnknown) == CERT_TRUST_NO_ERROR;
  bool accepted = chainSound &&
                  CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policyPara, &status) &&
                  status.dwError == 0;
  CertFreeCertificateChain(chain);
  return accepted;
}
