#pragma once

#include "reports/Ledger.h"
