// bcrypt_win32.h: the CNG functions (bcrypt.dll, Vista and later) that hashing and signatures use, loaded when first needed.
//
// bcrypt.dll is loaded rather than linked: the exe still starts on a system
// without it, and only what needs it (a pinned file, a signed catalogue) then fails.
#pragma once
#include <windows.h>
#include <bcrypt.h>

struct BcryptFunctions {
  decltype(&BCryptOpenAlgorithmProvider) openAlgorithmProvider = nullptr;
  decltype(&BCryptGetProperty) getProperty = nullptr;
  decltype(&BCryptCreateHash) createHash = nullptr;
  decltype(&BCryptHashData) hashData = nullptr;
  decltype(&BCryptFinishHash) finishHash = nullptr;
  decltype(&BCryptDestroyHash) destroyHash = nullptr;
  decltype(&BCryptImportKeyPair) importKeyPair = nullptr;
  decltype(&BCryptVerifySignature) verifySignature = nullptr;
  decltype(&BCryptSignHash) signHash = nullptr;
  decltype(&BCryptGenerateKeyPair) generateKeyPair = nullptr;
  decltype(&BCryptFinalizeKeyPair) finalizeKeyPair = nullptr;
  decltype(&BCryptExportKey) exportKey = nullptr;
  decltype(&BCryptDestroyKey) destroyKey = nullptr;
};

// The process's functions, looked up once; null when bcrypt.dll is missing.
// A function the DLL lacks stays null, so each caller checks those it needs.
const BcryptFunctions* Bcrypt();

// An algorithm provider opened once for the process and never closed; null
// when bcrypt.dll or the algorithm is missing.
BCRYPT_ALG_HANDLE BcryptProvider(LPCWSTR algorithm);
