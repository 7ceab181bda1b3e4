#pragma once

class TDM;

// Registers the billing windows with the module registry.
void registerBillingWindows(TDM& dataModule);
