// url_text_fuzz.cpp: arbitrary bytes through the URL texts and the cache mapping, which must stay contained.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "transfer/cache_path.h"
#include "transfer/url_text.h"

namespace {

std::string InstallFolder() { return "C:\\fuzz\\Apps"; }

// Accepts only bytes 33 to 126 outside kUnsafe, with each percent sign followed by a hex pair.
// Empty text passes.
bool IsSafeEscapedText(const std::string& text) {
  static const std::string kUnsafe = "<>\"#{}|\\^~[]'";
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c <= 32 || c >= 127 || kUnsafe.find(static_cast<char>(c)) != std::string::npos) return false;
    // At the end of the text substr gives a short or empty piece instead of throwing, since i + 1
    // is at most size().
    if (c == '%' && !IsHexPair(text.substr(i + 1, 2))) return false;
  }
  return true;
}

// What a path appended to the cache root may not hold: a component that
// climbs (dots and spaces only, two dots or more), or a NUL.
bool StaysInside(const std::string& relative) {
  if (relative.find('\0') != std::string::npos) return false;
  std::string::size_type from = 0;
  // Running up to from == size() also looks at the piece after a last backslash. For "\d\.. " the
  // pieces are "", "d" and ".. ", and the last is refused with two dots; a lone "." passes.
  while (from <= relative.size()) {
    std::string::size_type to = relative.find('\\', from);
    if (to == std::string::npos) to = relative.size();
    int dots = 0;
    bool onlyDots = true;
    for (std::string::size_type i = from; i < to; ++i) {
      if (relative[i] == '.') ++dots;
      else if (relative[i] != ' ') onlyDots = false;
    }
    if (onlyDots && dots >= 2) return false;
    from = to + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetInstallFolderSource(InstallFolder);
  std::string text(reinterpret_cast<const char*>(data), size);

  std::string encoded = UrlEncode(text);
  // Encoding twice must change nothing, so an escape such as "%20" may not become "%2520".
  if (!IsSafeEscapedText(encoded) || UrlEncode(encoded) != encoded) abort();
  std::string decoded = UrlDecode(text);
  if (decoded.size() > text.size()) abort();
  std::string host = UrlHostPart(text);
  if (host.find('/') != std::string::npos || host.find('\\') != std::string::npos) abort();
  std::string path = UrlPathPart(text);
  if (path.empty() || path[0] != '/' || path.find('\\') != std::string::npos) abort();

  // The added slash lets inputs without a leading one reach the containment check too.
  for (const std::string& candidate : {text, "/" + text, path}) {
    std::string mapped = UrlToCachePath(candidate);
    // Other candidates are still mapped, but their result is not checked; an empty result names no
    // file.
    if (candidate.empty() || candidate[0] != '/' || mapped.empty()) continue;
    std::string root = CacheRoot();
    // The prefix test comes first, so substr never starts beyond the end of a mapped path shorter
    // than the root.
    if (mapped.compare(0, root.size(), root) != 0 || !StaysInside(mapped.substr(root.size()))) abort();
  }
  return 0;
}
