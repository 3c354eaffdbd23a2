// Closed outlines grouped as an outer outline followed by the islands directly inside it.
#pragma once
#include <cstdint>

#include "model/records/arena.h"

void NestIslands(Adr& startAdr, Adr& endAdr, uint8_t layer);
