#pragma once

#include "data/SqlStatement.h"
#include "framework/Result.h"

#include <QString>

class GroupServer;

// What the group shows every estate: the vacant units of all its estates, their announcements, the
// system notice; and what it shows its administrator: the summaries of all estates by month.
namespace GroupBoard {

// At most this many listings are shown at once; a search narrows them.
constexpr int ListingsShown = 500;

// The vacant units whose estate, building, unit number or type contains the text, newest first.
SqlStatement listings(const QString& search);
// The announcements still valid on the server's day, newest first; `own` marks this estate's.
SqlStatement announcements(int limit = 200);
// The group's system notice; "" when there is no group or its server does not answer.
QString notice(GroupServer& group);
Status setNotice(GroupServer& group, const QString& text);
// Every estate's summary of every month uploaded, newest month first.
SqlStatement summariesByEstate();

} // namespace GroupBoard
