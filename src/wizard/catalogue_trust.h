// catalogue_trust.h: whether a catalogue may be used: its size, and under the publisher keys the exe carries its signature and Serial, and the box that says why not.
//
// A catalogue larger than kMostCatalogueBytes (files/read_bounds.h) is never
// used. Below that, with no key built in every catalogue is trusted, as
// before keys existed.
// With keys, the catalogue's exact bytes must carry a good signature by one of
// them, and its [Main] Serial must not be below the highest Serial this
// machine has verified before (kept under MachineRegistryRoot), so that a
// server cannot hand out an older, once-signed catalogue again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/p256_signature.h"
#include "transfer/transfer_state.h"

enum CatalogueVerdict {
  kCatalogueTrusted,
  kCatalogueSignatureMissing,
  kCatalogueSignatureDamaged,
  kCatalogueUnknownKey,
  kCatalogueSignatureWrong,
  kCatalogueSerialOlder,
};

struct CatalogueJudgement {
  CatalogueVerdict verdict = kCatalogueSignatureMissing;
  int32_t serial = 0;  // the catalogue's Serial; read only once its signature is good
};

// The decision alone. signatureText is null when no signature could be had;
// highestSerial is the highest Serial verified on this machine before.
CatalogueJudgement JudgeCatalogue(const std::string& catalogueBytes, const std::string* signatureText,
                                  const std::vector<P256PublicKey>& keys, int32_t highestSerial);

// The message box's text for a verdict other than kCatalogueTrusted: what
// failed, in plain words. serial and highestSerial name the Serials of an
// older catalogue.
std::string RefusalText(CatalogueVerdict verdict, int32_t serial, int32_t highestSerial);

// The boxes' texts for a catalogue, or its signature, over its bound.
std::string CatalogueTooLargeText();
std::string SignatureTooLargeText();

// Where the highest verified Serial is kept, and its value (0 when none).
std::string HighestSerialPath();
int32_t HighestVerifiedSerial();

// After the catalogue was made available at cataloguePath through the
// engine's DownloadFile, with the cache still where it went: refuses it when
// it is over its bound; then, with keys, fetches its signature the same way
// (online: afresh; offline: from the cache or beside the program) and judges
// the catalogue. A trusted catalogue raises the highest verified Serial; any
// other shows the refusal box and sets cataloguePath to "", so nothing of
// that catalogue is read (online, the refused copy and its signature leave
// the cache too). True when the catalogue may be used; without keys true once
// its size is within the bound, nothing fetched.
bool VerifyFetchedCatalogue(TransferState& transfer, std::string& cataloguePath);
