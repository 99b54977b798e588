#include "core/object_record.h"

#include "core/world.h"

bool object_index_valid(int32_t i)
{
    return i >= 0 && (size_t)i < objects.size();
}

const char *object_type_name(int32_t type)
{
    switch (type) {
    case OBJECT_PLAYER: return "player";
    case OBJECT_PROGRESS: return "progress";
    case OBJECT_ENEMY: return "enemy";
    case OBJECT_BOSS1: return "boss1";
    case OBJECT_BOSS2: return "boss2";
    case OBJECT_FENCE: return "fence";
    case OBJECT_BOSS4: return "boss4";
    default: return "";
    }
}
