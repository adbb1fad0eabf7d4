#pragma once
// The values the database layer reads and binds live in platform/value, a
// library without the database client, so that readers of files and the
// user services use them without linking Firebird.
#include "platform/value/value.h"
