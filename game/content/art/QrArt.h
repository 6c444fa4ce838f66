#pragma once
// A QR code as a vector picture (dark modules on a light square with the quiet zone), for the
// recovery code; nothing when the text does not fit or the build has no QR encoder.
#include <memory>
#include <string>

#include "engine/render/VectorArt.h"

namespace art {

std::shared_ptr<const nock::VectorArt> QrPicture(const std::string& text, float size);
// Modules per side of the code `text` makes, 0 when none (for tests).
int QrModules(const std::string& text);

}  // namespace art
