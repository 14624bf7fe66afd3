// update_choice.cpp: the installed programs told apart into those the catalogue offers another release of, those current, and those it no longer lists.
#include "wizard/update_choice.h"

#include <algorithm>

#include "catalogue/profile_cache.h"
#include "installer/installed_release.h"
#include "installer/uninstall_program.h"
#include "text/text_helpers.h"

UpdateChoice ChooseUpdates(const std::string& cataloguePath, const std::vector<std::string>& sections,
                           const std::string& installFolder) {
  ProfilePin pin(cataloguePath);
  UpdateChoice choice;
  for (size_t i = 0; i < sections.size(); ++i) {
    const InstalledRelease installed = ReadInstalledRelease(installFolder, sections[i]);
    if (!installed.installed) continue;
    if (ReleaseDiffers(installed, ReadCatalogueRelease(cataloguePath, sections[i]))) {
      choice.update.push_back(static_cast<int32_t>(i));
    } else {
      choice.current.push_back(sections[i]);
    }
  }
  for (const std::string& recorded : RecordedPrograms(installFolder)) {
    const bool listed = std::any_of(sections.begin(), sections.end(),
                                    [&](const std::string& section) { return EqualNoCase(section, recorded); });
    if (!listed) choice.gone.push_back(recorded);
  }
  return choice;
}
