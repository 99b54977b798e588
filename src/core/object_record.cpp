/*
 * Checks an index against the object list's current length; an empty list has no valid index.
 */
#include "core/object_record.h"

#include "core/world.h"

bool object_index_valid(int32_t i)
{
    return i >= 0 && (size_t)i < objects.size();
}
