// zip_staging.h: what a walk tells whoever stages its archive: each folder it makes and each file it leaves beside its place.
//
// A staged walk moves nothing into place: every file entry that would replace
// or join a file in a folder that stood is written whole and dated under a
// temporary name beside its target, and handed over here, so that the whole
// archive can be moved into place at once or not at all. Files in folders the
// walk made go straight in: nothing stood there, and the folders themselves
// are handed over before anything is written into them.
#pragma once
#include <string>

class ZipStaging {
 public:
  // A folder the walk is about to make (it did not exist), parents before children.
  virtual void MadeFolder(const std::string& folder) = 0;
  // The number to start a temporary name's search from, so that files staged
  // one after another in one folder do not try each other's names first.
  virtual int NextTemporaryNumber() = 0;
  // A whole, dated file of the archive at temporary, to be moved to target.
  virtual void Staged(const std::string& temporary, const std::string& target) = 0;

 protected:
  ~ZipStaging() = default;
};
