#pragma once

class TDM;

// Registers the windows of units, tenants and code tables with the dispatch.
void registerPremisesWindows(TDM& dataModule);
