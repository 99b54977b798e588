/*
 * Holds the one Session, whose members session.h's references name.
 */
#include "core/session.h"

Session session;
