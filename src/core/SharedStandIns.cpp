#include "core/SharedStandIns.h"
