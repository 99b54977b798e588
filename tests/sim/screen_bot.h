// A player who knows only what the screen shows: the same human limits as
// HumanBot (the player's room only, a decision at most every twelfth frame,
// held until the next), no code or table for any room. It knows the order
// of the rooms to visit, as a player who explored them does, and the rules
// the instructions picture teaches: clear a room to open its doors, take
// the books, hold the shield under the fence, and each guardian's panel,
// read against the marks its room shows (gold stand marks, the scorched
// arc where a gunner's sparks die).
#pragma once
#include <string>
#include <vector>

#include "human_bot.h"

class ScreenBot {
public:
    explicit ScreenBot(const std::vector<RoomCoord> &rooms_in_order);
    HeldKeys decide(const Sight &sight);
    // What it is doing, for progress lines.
    std::string doing() const;

private:
    std::vector<RoomCoord> order_;
    size_t step_ = 0;
    std::string what_ = "starting";
    BotMoves moves_;
};

// The rooms in the order a player visits them, from a route file: its
// "start RX RY ..." and "room RX RY ..." lines.
std::vector<RoomCoord> read_room_order(const std::string &path);
