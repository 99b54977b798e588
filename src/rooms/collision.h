// Boxes against the solid cells of the current room.
#pragma once

bool box_hits_solid(float x, float y, float w, float h);
void resolve_walls(float &x, float &y, float w, float h);
