// catalogue_view.h: what the catalogue step asks of the window it runs in.
//
// The step decides; the window only shows. Each call is one moment of the
// step, in the order the step makes them, so that the window can keep its
// pages, focus and captions as a person sees them.
#pragma once
#include <string>
#include <vector>

class CatalogueView {
 public:
  // The fetch begins: Next and the welcome page disabled, a text that says so.
  virtual void ShowCatalogueFetching() = 0;
  // The install folder's field, which the download cache follows.
  virtual void ShowCacheFolder(const std::string& folder) = 0;
  // The fetch is over and the catalogue was judged: the welcome page enabled again.
  virtual void ShowCatalogueFetched() = 0;
  // The catalogue was refused: the start text again, Next enabled and focused.
  virtual void ShowCatalogueRefused() = 0;
  // Whether the program list holds items already; such a list stays as it is, selection included.
  virtual bool ProgramsListed() const = 0;
  // The list filled with these texts (each item's data its index), the selection page shown.
  virtual void ShowPrograms(const std::vector<std::string>& texts) = 0;

 protected:
  ~CatalogueView() = default;
};
