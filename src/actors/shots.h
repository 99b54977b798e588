// The player's fire shots, thrown oil, and the floating damage figures.
#pragma once
#include <cstddef>

const int OIL_BLOB_CAP = 301;

void update_shots(void);
void update_oil_blobs(void);
void update_damage_numbers(void);
// How many shots are flames of burning oil.
size_t burning_shots(void);
void draw_shots(void);
void draw_oil_in_flight(void);
void draw_oil_on_ground(void);
void draw_damage_numbers(void);
