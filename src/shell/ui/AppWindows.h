#pragma once

class TDM;

// Registers the shell's own windows (password change, About) with the dispatch.
void registerAppWindows(TDM& dataModule);
