// Records declared from a list of their fields.
#pragma once

// Each record's fields are listed once, in a list the struct is declared
// from and the world hash walks (visit_fields), so that a field cannot be
// added without being hashed. F(type, name) per field, in memory order.
#define DECLARE_FIELD(type, name) type name;
#define VISIT_FIELD(type, name) fn(r.name);
#define RECORD_FROM_FIELDS(Record, FIELDS)                                   \
    struct Record {                                                           \
        FIELDS(DECLARE_FIELD)                                                 \
    };                                                                        \
    template <typename Fn> void visit_fields(Record &r, Fn &&fn) { FIELDS(VISIT_FIELD) } \
    template <typename Fn> void visit_fields(const Record &r, Fn &&fn) { FIELDS(VISIT_FIELD) }
