#pragma once

// The one rounding of amounts due: whole yuan when the estate rounds (the ismoney setting) —
// the nearest integer of amount + 0.01, halves to the even neighbour — otherwise two decimals.
double RoundMoney(double amount, bool wholeYuan);
