#pragma once

#include "database/engine/FileVersion.h"

namespace review {

// The review model's caches compare the file's marks of the database layer.
using db::CurrentFileVersion;
using db::FileVersion;

}  // namespace review
