// The five books. The inventory counts them by slot, from 0; a book lying
// on the floor is a pickup whose kind counts from 1, because kind 0 is the
// potion. Fire, oil and shield each teach a spell; the second and the fifth
// book teach none, but all five are needed to win.
#pragma once
#include <cstdint>

const int BOOK_SLOTS = 5;

enum BookSlotName : int32_t {
    SLOT_FIRE = 0,
    SLOT_SECOND_BOOK = 1,
    SLOT_OIL = 2,
    SLOT_SHIELD = 3,
    SLOT_FIFTH_BOOK = 4,
};

const int32_t PICKUP_POTION = 0;

// The pickup kind of the book of a slot, and back.
inline int32_t book_kind(int32_t slot) { return slot + 1; }
inline int32_t book_slot(int32_t kind) { return kind - 1; }

inline bool is_book_kind(int32_t kind) { return kind >= book_kind(0) && kind <= book_kind(BOOK_SLOTS - 1); }
