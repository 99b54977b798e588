// A player with human reactions: it looks at what the screen of the
// player's room shows, decides on a set of keys at most every twelfth frame
// (a fifth of a second) and holds that choice until it decides again. It
// knows the way through the world and how each room is won, as a person who
// has played it before does, but nothing that is not on the screen: not the
// timers of the bosses, not the rooms next door, not the random numbers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/world.h"
#include "rooms/room.h"

// Frames a key choice is held; the bot decides only this often.
const int BOT_HOLD_FRAMES = 12;

// Everything a person presses: the arrows, z, and the book slot chosen with
// the number keys.
struct HeldKeys {
    bool left = false, right = false, up = false, down = false, cast = false;
    int slot = 0;
};

struct SeenThing {
    float x = 0.0f, y = 0.0f;  // world position as the game keeps it
    int kind = 0;              // pickups: their kind; flames: 1 when burning oil
};

struct SeenBoss {
    bool shown = false;  // alive and in the player's room
    float x = 0.0f, y = 0.0f, health = 0.0f;
};

// One look at the screen: the room and what is drawn in it.
struct Sight {
    int frame = 0;
    bool scrolling = false;
    RoomCoord room{0, 0};
    uint8_t solid[ROOM_CELLS] = {};
    float x = 0.0f, y = 0.0f, health = 0.0f;  // the player
    int face_x = 0, face_y = -1, slot = 0;
    bool owned[BOOK_SLOTS] = {};
    std::vector<SeenThing> enemies;  // top-left corners
    std::vector<SeenThing> sparks;   // boss shots, centres
    std::vector<SeenThing> pickups;  // top-left corners, kind
    std::vector<SeenThing> oil;      // landed blobs, centres
    std::vector<SeenThing> flames;   // burning oil, centres
    SeenBoss boss1, boss2, boss4;
    float boss2_vx = 0.0f, boss2_vy = 0.0f;  // the wanderer's motion in the last frame
    bool lightning = false;
    uint8_t ground[ROOM_CELLS] = {};  // the room's tiles as drawn: its floor and walls
    uint8_t decor[ROOM_CELLS] = {};   // and what lies or stands on them
    bool fence = false;               // the fence stands in this room
};

// Takes the look from the live world, keeping only what the play screen
// shows for the player's room.
Sight look_at_screen(int frame);

// Holds the keys for the next frame: the arrows and z in the input state,
// and the slot as the number keys set it.
void press(const HeldKeys &keys);

// Called after every frame: the eye follows motion between decisions.
void note_motion(void);

// Could the wanderer, anywhere it can roam in the current room from where
// it stands, touch a player whose corner is at (x, y)?
bool wanderer_can_reach(float x, float y);

struct BotMemory;

class HumanBot {
public:
    // Plays the whole way, or picks it up at the named step of it (as
    // doing() names them: "to the bridge").
    explicit HumanBot(const std::string &from_step = "");
    ~HumanBot();
    HumanBot(const HumanBot &) = delete;
    HumanBot &operator=(const HumanBot &) = delete;

    HeldKeys decide(const Sight &sight);
    // What the bot is doing, for progress lines.
    std::string doing() const;

private:
    BotMemory *m;
};

struct Option;

// The moves a player with human reactions makes, each for one look: the
// hands both bots share. Which move to make, and where, is the bot's own.
class BotMoves {
public:
    BotMoves();
    ~BotMoves();
    BotMoves(const BotMoves &) = delete;
    BotMoves &operator=(const BotMoves &) = delete;

    // Takes in the room (its walls, its open doors) before any move.
    void look(const Sight &s);
    HeldKeys hold(void);
    // Burns, oils and kites the enemies in sight.
    HeldKeys fight_pack(const Sight &s);
    // Walks for a book lying in the room, or a potion while hurt and safe.
    bool take_pickup(const Sight &s, HeldKeys &keys);
    // Walks out of the room into its neighbour `next`, behind the shield
    // when asked and the shield is owned.
    HeldKeys walk_into(const Sight &s, RoomCoord next, bool shielded);
    // A gunner fought at `want` pixels from its centre, its sparks taken to
    // fly `spark_reach` pixels from the muzzle.
    HeldKeys fight_gunner_from(const Sight &s, float want, float spark_reach);
    // The storm: shielded while it fires or storms, oil and fire from
    // `spot_dx` pixels east of its centre while it rests.
    HeldKeys fight_storm_from(const Sight &s, float spot_dx, float spark_reach);
    // The wanderer, waited for in the cells marked as shelter (one a cell,
    // ROOM_CELLS of them) or, with none, where the walls keep it off.
    HeldKeys fight_the_wanderer(const Sight &s, const std::vector<char> &shelter_cells);
    std::string doing() const;

private:
    HeldKeys finish(const Option &o, int slot);
    BotMemory *m;
};
