// registry_store_posix.h: what tests may ask of the posix registry store beyond the seam.
#pragma once
#include <cstddef>

// Handles opened or created and not yet closed (the roots are not counted).
size_t OpenStoreKeyCount();
