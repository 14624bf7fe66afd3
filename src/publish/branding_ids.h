// branding_ids.h: the resource numbers of the branding, as the wizard's resource_ids.h gives them.
//
// The publisher's tool stands below the wizard's forms and cannot include
// their header; a unit test holds the two equal.
#pragma once
#include <cstdint>

const int kBrandingTextCount = 10;   // string table ids 1 to 10
const uint16_t kMainIconId = 1;      // the window's icon group
const uint16_t kFirstPictureId = 101; // the bitmaps 101 to 105, in the order of kBrandingPictures
const char kPublisherKeyType[] = "PUBLISHERKEY";
const char kStubMarkerType[] = "DAROVADSTUB";
const uint16_t kStubMarkerId = 1;
const char kStubMarkerText[] = "DARovad stub 1";
// The language the wizard's .rc files give their resources: English (US).
const uint16_t kBrandingLanguage = 0x0409;
