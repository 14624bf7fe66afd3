// branding_resources.h: a stub's resources with a branding's in place of its own.
//
// Replaced: the string table block of the texts 1 to 10, the version
// resource, every publisher key; and for each picture the branding names,
// the icon group 1 with the icons it names, or the bitmap. Everything else
// (the manifest, the stub's mark) stays as the stub has it.
#pragma once
#include <string>
#include <vector>

#include "publish/branding_file.h"
#include "publish/named_files.h"
#include "publish/pe_resources.h"

// True when the resources carry the mark of a DARovad stub.
bool IsDarovadStub(const std::vector<PeResource>& resources);

// The branded resources. The picture and key files are read from folder (the
// branding file's, ending with a backslash); a file that cannot be read or
// does not fit its place adds a problem on its line. The pictures the window
// draws at their own size (the brand button's two, the progress bar's two)
// must have the size of the stub's; the logo, stretched to its strip, any
// size up to kMostLogoSide.
std::vector<PeResource> BrandedResources(const std::vector<PeResource>& stub, const Branding& branding,
                                         const std::string& folder, std::vector<CatalogueProblem>* problems);
const int kMostLogoSide = 2048;
