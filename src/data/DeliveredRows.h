#pragma once

class Database;

// The rows an empty estate database starts with: baseinfo rows 1 to 15 (the operator "system",
// unit types, a building, expense, income and enterprise types), the settings row and the
// identifier sequence that makes the next baseinfo id 16.
bool insertDeliveredRows(Database& db);
