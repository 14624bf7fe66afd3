// catalogue_trust.cpp: the bounds, signature and Serial check of a fetched catalogue, and its refusal boxes.
#include "wizard/catalogue_trust.h"

#include "settings/setup_settings.h"
#include "catalogue/catalogue_signature.h"
#include "catalogue/profile_text.h"
#include "files/file_helpers.h"
#include "files/read_bounds.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "registry/registry_ops.h"
#include "text/leading_number.h"
#include "transfer/cache_path.h"
#include "transfer/download_file.h"
#include "transfer/download_steps.h"
#include "platform/ui_text.h"

namespace {

// The signature beside the catalogue, as a path of the server and of the cache.
const char kSignaturePath[] = "/programlist.ini.sig";

const char kSerialValueName[] = "CatalogueSerial";

int32_t SerialOf(const std::string& catalogueBytes) {
  ProfileText profile = ParseProfileText(catalogueBytes);
  const std::string_view* serial = FindProfileValue(profile, "Main", "Serial");
  return serial ? LeadingWholeNumber(std::string(*serial)) : 0;
}

void RaiseHighestSerial(int32_t serial) {
  if (serial <= HighestVerifiedSerial()) return;
  CreateRegValue(SetupSettings.MachineRegistryRoot);
  SetRegValue(HighestSerialPath(), RegValue(static_cast<int>(serial)), kRegDword);
}

// Fetched from the network, refused bytes must not stay to pass later for a current copy, or
// for the start of one to resume; offline they are the user's own copy and stay.
bool Refuse(const TransferState& transfer, std::string& cataloguePath, const std::string& signaturePath,
            const std::string& why) {
  if (!IsChecked(transfer.OfflineInstall)) {
    DeleteOneFile(cataloguePath);
    if (!signaturePath.empty()) DeleteOneFile(signaturePath);
  }
  cataloguePath = "";
  ShowMessageBox(why, kBoxOk | kBoxIconCritical);
  return false;
}

}  // namespace

CatalogueJudgement JudgeCatalogue(const std::string& catalogueBytes, const std::string* signatureText,
                                  const std::vector<P256PublicKey>& keys, int32_t highestSerial) {
  CatalogueJudgement judgement;
  switch (CheckCatalogueSignature(catalogueBytes, signatureText, keys)) {
    case kSignatureGood:
      break;
    case kSignatureMissing:
      judgement.verdict = kCatalogueSignatureMissing;
      return judgement;
    case kSignatureDamaged:
      judgement.verdict = kCatalogueSignatureDamaged;
      return judgement;
    case kSignatureUnknownKey:
      judgement.verdict = kCatalogueUnknownKey;
      return judgement;
    default:
      judgement.verdict = kCatalogueSignatureWrong;
      return judgement;
  }
  judgement.serial = SerialOf(catalogueBytes);
  judgement.verdict = judgement.serial < highestSerial ? kCatalogueSerialOlder : kCatalogueTrusted;
  return judgement;
}

std::string RefusalText(CatalogueVerdict verdict, int32_t serial, int32_t highestSerial) {
  std::string why;
  switch (verdict) {
    case kCatalogueTrusted:
      return "";
    case kCatalogueSignatureMissing:
      why = UiText(IDS_SIGNATURE_MISSING);
      break;
    case kCatalogueSignatureDamaged:
      why = UiText(IDS_SIGNATURE_DAMAGED);
      break;
    case kCatalogueUnknownKey:
      why = UiText(IDS_SIGNATURE_UNKNOWN_KEY);
      break;
    case kCatalogueSignatureWrong:
      why = UiText(IDS_SIGNATURE_WRONG);
      break;
    case kCatalogueSerialOlder:
      why = UiText(IDS_SERIAL_OLDER, {std::to_string(serial), std::to_string(highestSerial)});
      break;
  }
  return UiText(IDS_CANNOT_TRUST, {why});
}

std::string CatalogueTooLargeText() {
  return UiText(IDS_CATALOGUE_TOO_LARGE, {LargerThanReadText(kMostCatalogueBytes)});
}

std::string SignatureTooLargeText() {
  return UiText(IDS_CANNOT_TRUST, {UiText(IDS_SIGNATURE_TOO_LARGE, {LargerThanReadText(kMostSignatureBytes)})});
}

std::string HighestSerialPath() { return SetupSettings.MachineRegistryRoot + kSerialValueName; }

int32_t HighestVerifiedSerial() {
  double value = GetRegValue(HighestSerialPath()).AsNumber();
  if (value < -2147483648.0 || value > 2147483647.0) return 0;
  return static_cast<int32_t>(value);
}

bool VerifyFetchedCatalogue(TransferState& transfer, std::string& cataloguePath) {
  // No catalogue came (the user skipped it): nothing of it can be read.
  if (cataloguePath.empty() || !FileExists(cataloguePath)) return true;
  // With keys or without: GetIniValue would read such a file as empty, and the box says why.
  std::string catalogue;
  if (ReadWholeFileUpTo(cataloguePath, kMostCatalogueBytes, &catalogue) == kWholeFileTooLarge)
    return Refuse(transfer, cataloguePath, "", CatalogueTooLargeText());
  if (SetupSettings.PublisherKeys.empty()) return true;

  // Online, a copy left from an earlier fetch must not stand in for one the server no longer has.
  if (!IsChecked(transfer.OfflineInstall)) DeleteOneFile(UrlToCachePath(kSignaturePath));
  transfer.TargetFile = kSignaturePath;
  std::string signaturePath = DownloadFile(transfer, SetupSettings.BaseUrl + kSignaturePath);
  if (IsCanceled(transfer)) return false;
  std::string signature;
  const WholeFileRead signatureRead =
      signaturePath.empty() ? kWholeFileUnreadable : ReadWholeFileUpTo(signaturePath, kMostSignatureBytes, &signature);
  if (signatureRead == kWholeFileTooLarge)
    return Refuse(transfer, cataloguePath, signaturePath, SignatureTooLargeText());
  const bool haveSignature = signatureRead == kWholeFileRead;

  int32_t highest = HighestVerifiedSerial();
  CatalogueJudgement judgement =
      JudgeCatalogue(catalogue, haveSignature ? &signature : nullptr, SetupSettings.PublisherKeys, highest);
  if (judgement.verdict == kCatalogueTrusted) {
    RaiseHighestSerial(judgement.serial);
    return true;
  }
  return Refuse(transfer, cataloguePath, signaturePath, RefusalText(judgement.verdict, judgement.serial, highest));
}
