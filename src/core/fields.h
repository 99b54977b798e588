// The list of a record's fields that the world hash walks, written beside
// the record's plain declaration.
#pragma once

template <typename Fn, typename... Field> void visit_each(Fn &visitor, Field &...fields)
{
    (visitor(fields), ...);
}

// HASHED_FIELDS(Record, name, ...) defines visit_fields, which hands every
// member of a record to the visitor in declaration order. The names are bound by
// position as a structured binding, which the compiler accepts only when it
// names each member exactly once: a member added to the struct but not to
// its list does not compile, wherever padding would have hidden it from a
// sizeof check.
#define HASHED_FIELDS(Record, ...)                                                \
    template <typename Fn> void visit_fields(Record &record, Fn &&visitor)        \
    {                                                                             \
        auto &[__VA_ARGS__] = record;                                             \
        visit_each(visitor, __VA_ARGS__);                                         \
    }                                                                             \
    template <typename Fn> void visit_fields(const Record &record, Fn &&visitor)  \
    {                                                                             \
        auto &[__VA_ARGS__] = record;                                             \
        visit_each(visitor, __VA_ARGS__);                                         \
    }
