#pragma once

#include "SqlStatement.h"

// The shared statements several windows open, by entry number. a1 and a2 are the entry's text
// arguments; an entry that is not in the catalogue gives an empty statement.
SqlStatement CatalogSql(int entry, const QString& a1 = {}, const QString& a2 = {});
