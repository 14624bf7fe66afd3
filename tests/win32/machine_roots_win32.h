// machine_roots_win32.h: a test certificate authority added to the machine's trusted roots and taken out again, for test and benchmark programs under Wine.
#pragma once
#include <windows.h>
#include <wincrypt.h>

#include <string>

inline HCERTSTORE OpenMachineRoots() {
  return CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "ROOT");
}

// The root (DER bytes) as it stands in the store; nullptr when it is not there.
inline PCCERT_CONTEXT FindMachineRoot(HCERTSTORE store, const std::string& der) {
  if (der.empty()) return nullptr;
  PCCERT_CONTEXT wanted = CertCreateCertificateContext(
      X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), static_cast<DWORD>(der.size()));
  if (wanted == nullptr) return nullptr;
  PCCERT_CONTEXT found =
      CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, wanted, nullptr);
  CertFreeCertificateContext(wanted);
  return found;
}

// True when the root is among the machine's trusted roots now. No context of
// the added root is kept: Wine writes the store out only when its last
// reference goes. Its chain engine reads the roots when it builds its first
// chain, so this must come before any certificate is checked.
inline bool TrustMachineRoot(const std::string& der) {
  if (der.empty()) return false;
  HCERTSTORE store = OpenMachineRoots();
  if (store == 0) return false;
  CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                   static_cast<DWORD>(der.size()), CERT_STORE_ADD_USE_EXISTING, nullptr);
  PCCERT_CONTEXT found = FindMachineRoot(store, der);
  bool trusted = found != nullptr;
  if (found != nullptr) CertFreeCertificateContext(found);
  CertCloseStore(store, 0);
  return trusted;
}

inline void DistrustMachineRoot(const std::string& der) {
  if (der.empty()) return;
  HCERTSTORE store = OpenMachineRoots();
  if (store == 0) return;
  PCCERT_CONTEXT found = FindMachineRoot(store, der);
  if (found != nullptr) CertDeleteCertificateFromStore(found);  // frees the context too
  CertCloseStore(store, 0);
}
