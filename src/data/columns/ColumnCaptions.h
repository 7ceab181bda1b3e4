#pragma once

#include <QString>

// The office's name of a column of the money tables (cb, cb_zj, client_into, tf, bfy) and of the
// estate's settings (cs), as the
// windows caption it; used where a change is described in words, such as the operation log.
namespace ColumnCaptions {

// The caption of `column`, or "其他项目（column）" for a column no window shows.
QString of(const QString& table, const QString& column);

} // namespace ColumnCaptions
