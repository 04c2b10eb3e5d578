#pragma once

// The priced catalogue entries of the garage stores.
#include "catalogue/store/AlloyGamePlayItem.h"
#include "catalogue/store/CarGamePlayItem.h"
#include "catalogue/store/CarTyreUnlock.h"
#include "catalogue/store/EngineGamePlayItem.h"
#include "catalogue/store/SkinGamePlayItem.h"
