// The reward server double lives beside the module (reward/double) so the preview host can run it too.
#pragma once

#include "reward/double/reward_server_double.h"
