// update_choice.h: the programs an update run installs: each one installed in the folder whose catalogue release differs from its record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct UpdateChoice {
  std::vector<int32_t> update;       // indexes into sections: installed, another release offered (ReleaseDiffers)
  std::vector<std::string> current;  // sections installed as the catalogue's release
  std::vector<std::string> gone;     // sections recorded in the folder that the catalogue no longer lists
};

// sections: the listed programs' sections in list order (ProgramSection).
// A program not installed in installFolder is in none of the three lists.
UpdateChoice ChooseUpdates(const std::string& cataloguePath, const std::vector<std::string>& sections,
                           const std::string& installFolder);
